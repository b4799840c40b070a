#pragma once

#include <memory>
#include <vector>

#include "camera/level_camera_entity.h"
#include "core/unique_id_generator.h"
#include "entity/owner_bound_component_base.h"
#include "platform/engine/object.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/scene_loader/object_ref.h"

namespace rt {
class Collider;
class GameObject;
}  // namespace rt

namespace Game {

// Keeps buildings from blocking the view of the bus: every entity update it finds the colliders tagged
// "Building" that overlap an axis-aligned box of half extents CubeSize() centred on the rig's real
// camera (all layers) and makes every renderer of those buildings see-through (base colour white with
// alpha kFadedAlpha, as RendererAlpha sets it). A building that has left the box gets its own
// materials back; so do all still faded when the component is removed (at the finish). The real
// camera, not the rig's root, because the root stays where the rig was shown while the camera brain
// carries the camera after the bus; a rig without a camera uses its root. Attached by
// LevelCameraSystem together with SetTarget.
//
// A faded renderer draws see-through copies of its materials, one copy per material for the
// component's life, made for the level's buildings when it is attached, so that fading and restoring
// allocate nothing in the race.
class FireRayCameraToBus : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static constexpr const char* BuildingTag = "Building";
    // Alpha of a faded building's materials: enough left to see where it stands.
    static constexpr float kFadedAlpha = 0.25f;

    static int UniqueId() { return ClassId<FireRayCameraToBus>(); }
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnComponentDetach() override;

    // Sets "_BaseColor" of every material of `renderer` to white with alpha `a` (the renderer's own
    // material copies).
    void RendererAlpha(float a);
    void SetRenderer(rt::MeshRenderer* value) { renderer = value; }

    // Whether `building` is faded now.
    bool IsFaded(const rt::GameObject* building) const;

private:
    // One renderer of a faded building and the materials it had before.
    struct FadedRenderer {
        rt::WeakRef<rt::GameObject> building;
        rt::WeakRef<rt::MeshRenderer> renderer;
        std::vector<std::shared_ptr<rt::Material>> originalMaterials;
        bool inBox = false;  // met by this update's query
    };

    void Fade(rt::GameObject* building);
    // Gives back the materials of every renderer whose building was not met by this update's query
    // (all of them with `all`).
    void RestoreLeft(bool all);
    // The see-through stand-in of `material`, made on first need.
    const std::shared_ptr<rt::Material>& FadedCopy(const std::shared_ptr<rt::Material>& material);
    // A free entry at the end of the faded list.
    FadedRenderer& NextEntry();

    rt::ObjectRef<rt::MeshRenderer> renderer;
    static constexpr std::size_t kOverlapRoom = 64;
    std::vector<rt::Collider*> overlaps;       // reused by every query
    std::vector<rt::MeshRenderer*> renderers;  // reused while fading a building
    // The first fadedCount entries are faded now; the rest are kept, with their lists, for reuse.
    std::vector<FadedRenderer> faded;
    std::size_t fadedCount = 0;
    // Each material met (kept, so its address cannot be taken by another) and its see-through copy.
    std::vector<std::pair<std::shared_ptr<rt::Material>, std::shared_ptr<rt::Material>>> fadedCopies;
    std::vector<std::shared_ptr<rt::Material>> fadedMaterials;  // reused while fading a renderer
};

}  // namespace Game
