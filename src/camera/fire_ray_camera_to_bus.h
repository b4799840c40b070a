#pragma once

#include <vector>

#include "camera/level_camera_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/scene_loader/object_ref.h"

namespace rt {
class Collider;
}  // namespace rt

namespace Game {

// Keeps buildings from blocking the view: every entity update it turns off the object of each
// collider tagged "Building" that overlaps an axis-aligned box of half extents CubeSize() around
// the level camera's real camera (all layers). Hidden buildings stay off until the level scene is unloaded.
// Attached by LevelCameraSystem together with SetTarget, removed at the finish.
class FireRayCameraToBus : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static constexpr const char* BuildingTag = "Building";

    static int UniqueId() { return ClassId<FireRayCameraToBus>(); }
    int ID() const override { return UniqueId(); }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Sets "_BaseColor" of every material of `renderer` to white with alpha `a`. No renderer is set
    // by the level flow, so this does nothing there.
    void RendererAlpha(float a);
    void SetRenderer(rt::MeshRenderer* value) { renderer = value; }

private:
    rt::ObjectRef<rt::MeshRenderer> renderer;
    std::vector<rt::Collider*> overlaps;  // reused by every query
};

}  // namespace Game
