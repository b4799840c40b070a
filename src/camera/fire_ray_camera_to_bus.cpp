#include "camera/fire_ray_camera_to_bus.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_queries.h"

namespace Game {

void FireRayCameraToBus::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const LevelCameraEntity* rig = OwnerEntityType();
    if (rig == nullptr) return;
    const rt::Transform* eye = rig->Camera() != nullptr ? rig->Camera()->transform() : rig->CachedTransform();
    if (eye == nullptr) return;
    rt::Physics::OverlapBox(eye->position(), rig->CubeSize(), rt::IdentityRotation(), rt::kAllLayers,
                            overlaps);
    for (FadedRenderer& entry : faded) entry.inBox = false;
    for (rt::Collider* collider : overlaps) {
        rt::GameObject* object = collider->gameObject();
        if (!object->CompareTag(BuildingTag)) continue;
        bool known = false;
        for (FadedRenderer& entry : faded) {
            if (entry.building.Get() != object) continue;
            entry.inBox = true;
            known = true;
        }
        if (!known) Fade(object);
    }
    RestoreLeft(false);
}

void FireRayCameraToBus::OnComponentDetach() {
    RestoreLeft(true);
    SpecificEntityComponentBase::OnComponentDetach();
}

bool FireRayCameraToBus::IsFaded(const rt::GameObject* building) const {
    return std::any_of(faded.begin(), faded.end(),
                       [building](const FadedRenderer& entry) { return entry.building.Get() == building; });
}

void FireRayCameraToBus::Fade(rt::GameObject* building) {
    renderers.clear();
    building->GetComponentsInChildren(renderers);
    for (rt::MeshRenderer* part : renderers) {
        faded.push_back({building, part, part->sharedMaterials(), true});
        SetRenderer(part);
        RendererAlpha(kFadedAlpha);
    }
    SetRenderer(nullptr);
}

void FireRayCameraToBus::RestoreLeft(bool all) {
    auto left = [all](const FadedRenderer& entry) { return all || !entry.inBox; };
    for (FadedRenderer& entry : faded) {
        if (!left(entry)) continue;
        if (rt::MeshRenderer* part = entry.renderer.Get()) part->SetSharedMaterials(entry.originalMaterials);
    }
    faded.erase(std::remove_if(faded.begin(), faded.end(), left), faded.end());
}

void FireRayCameraToBus::RendererAlpha(float a) {
    rt::MeshRenderer* target = renderer.Get();
    if (target == nullptr) return;
    for (const std::shared_ptr<rt::Material>& material : target->materials()) {
        if (material != nullptr) material->SetColor("_BaseColor", rt::Color{1, 1, 1, a});
    }
}

}  // namespace Game
