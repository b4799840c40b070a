#pragma once

#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "npc/car_entity.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/splines/spline.h"

namespace Game {

// Keeps a traffic car on its lane, every physics step after CarMove: the car is projected on the lane
// spline, moved onto it horizontally at its own height and turned along it (the sample's rotation:
// forward along the lane, the lane's up). The projection's fraction is kept: the spawner retires the
// car once it reaches 1.
class CarFixOnRoute : public SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId() { return ClassId<CarFixOnRoute>(); }
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The lane; set by the spawner. Nothing happens without one (or once it is destroyed).
    rt::ObjectRef<rt::Spline> SplineComputer;
    // Fraction along the lane (0 .. 1) of the last projection.
    double PathPercent = 0;
};

}  // namespace Game
