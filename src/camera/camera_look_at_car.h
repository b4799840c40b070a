#pragma once

#include "camera/camera_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/engine/transform.h"
#include "platform/scene_loader/object_ref.h"

namespace Game {

// Turns a CameraEntity's camera to face `target` (world up) every entity update. Nothing in the
// level flow attaches it.
class CameraLookAtCar : public SpecificEntityComponentBase<CameraEntity> {
public:
    explicit CameraLookAtCar(rt::Transform* target) : target(target) {}

    static int UniqueId() { return ClassId<CameraLookAtCar>(); }
    int ID() const override { return UniqueId(); }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    rt::ObjectRef<rt::Transform> target;
};

}  // namespace Game
