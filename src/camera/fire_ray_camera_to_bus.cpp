#include "camera/fire_ray_camera_to_bus.h"

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_queries.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"

namespace Game {

void FireRayCameraToBus::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const LevelCameraEntity* rig = OwnerEntityType();
    if (rig == nullptr) return;
    // The box goes where the view is: the rig's real camera, moved by its brain; the rig's root when
    // it has none.
    const rt::Transform* eye = rig->Camera() != nullptr ? rig->Camera()->transform() : rig->CachedTransform();
    if (eye == nullptr) return;
    rt::Physics::OverlapBox(eye->position(), rig->CubeSize(), rt::IdentityRotation(), rt::kAllLayers,
                            overlaps);
    for (rt::Collider* collider : overlaps) {
        rt::GameObject* object = collider->gameObject();
        if (object->CompareTag(BuildingTag)) object->SetActive(false);
    }
}

void FireRayCameraToBus::RendererAlpha(float a) {
    rt::MeshRenderer* target = renderer.Get();
    if (target == nullptr) return;
    for (const std::shared_ptr<rt::Material>& material : target->materials()) {
        if (material != nullptr) material->SetColor("_BaseColor", rt::Color{1, 1, 1, a});
    }
}

}  // namespace Game
