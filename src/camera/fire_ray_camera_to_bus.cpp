/*
 * Makes buildings near the level camera see-through and gives them their own materials back once
 * they leave its box. Each update clears the marks of the faded entries, marks or newly fades the
 * buildings its box query meets, then has RestoreLeft give back the unmarked ones. These steps
 * share one list, of which only the first fadedCount entries are live; attaching fills it with
 * spare entries in advance.
 */
#include "camera/fire_ray_camera_to_bus.h"

#include <algorithm>
#include <utility>

#include "level/scene_manager.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_queries.h"

namespace Game {

void FireRayCameraToBus::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // Room for what the camera's box meets at once (ground, road pieces, buildings, the bus, cars):
    // the shipped levels stay well below it; a larger crowd grows the list once.
    overlaps.reserve(kOverlapRoom);
    const SceneManager* level = SceneManager::Current();
    if (level == nullptr) return;
    for (const rt::ObjectRef<rt::GameObject>& building : level->Buildings()) {
        const rt::GameObject* object = building.Get();
        if (object == nullptr) continue;
        renderers.clear();
        object->GetComponentsInChildren(renderers);
        for (rt::MeshRenderer* part : renderers) {
            // Called only for the copy it caches; the returned reference is not needed here.
            for (const std::shared_ptr<rt::Material>& material : part->sharedMaterials()) FadedCopy(material);
            NextEntry().originalMaterials.reserve(part->sharedMaterials().size());
            // Counting up makes the next NextEntry call move on to another entry: two buildings of
            // three renderers each leave six entries with room reserved.
            ++fadedCount;
        }
    }
    fadedCount = 0;  // only room made, nothing faded yet
}

void FireRayCameraToBus::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const LevelCameraEntity* rig = OwnerEntityType();
    if (rig == nullptr) return;
    const rt::Transform* eye = rig->Camera() != nullptr ? rig->Camera()->transform() : rig->CachedTransform();
    if (eye == nullptr) return;
    rt::Physics::OverlapBox(eye->position(), rig->CubeSize(), rt::IdentityRotation(), rt::kAllLayers,
                            overlaps);
    // Marks must drop before the query results are read, or a building met once would stay faded
    // for good.
    for (std::size_t i = 0; i < fadedCount; ++i) faded[i].inBox = false;
    for (rt::Collider* collider : overlaps) {
        rt::GameObject* object = collider->gameObject();
        if (!object->CompareTag(BuildingTag)) continue;
        bool known = false;
        // No early exit on a match: a building has one entry per renderer, and an entry left
        // unmarked would get its materials back while the others stay faded.
        for (std::size_t i = 0; i < fadedCount; ++i) {
            FadedRenderer& entry = faded[i];
            if (entry.building.Get() != object) continue;
            entry.inBox = true;
            known = true;
        }
        // New entries start marked, so a second collider on the same object finds them and does
        // not fade it again, which would save the see-through copies as the originals.
        if (!known) Fade(object);
    }
    RestoreLeft(false);
}

void FireRayCameraToBus::OnComponentDetach() {
    RestoreLeft(true);
    SpecificEntityComponentBase::OnComponentDetach();
}

// The search stops at fadedCount because spare entries hold a null building, which a null argument
// would match.
bool FireRayCameraToBus::IsFaded(const rt::GameObject* building) const {
    return std::any_of(faded.begin(), faded.begin() + static_cast<std::ptrdiff_t>(fadedCount),
                       [building](const FadedRenderer& entry) { return entry.building.Get() == building; });
}

// Does not count the entry as used; the caller raises fadedCount. Growing the list can move its
// entries, so the reference holds only until the next call that grows it.
FireRayCameraToBus::FadedRenderer& FireRayCameraToBus::NextEntry() {
    if (fadedCount == faded.size()) faded.emplace_back();
    return faded[fadedCount];
}

const std::shared_ptr<rt::Material>& FireRayCameraToBus::FadedCopy(
    const std::shared_ptr<rt::Material>& material) {
    // Matches by material address, so renderers sharing a material share one copy. The result
    // refers into the list, which a later insertion may move; Fade therefore copies the pointer at
    // once.
    for (const auto& [source, copy] : fadedCopies) {
        if (source == material) return copy;
    }
    // A null material is cached with a null copy, so empty slots stay empty and the other
    // materials keep their slot positions.
    std::shared_ptr<rt::Material> copy;
    if (material != nullptr) {
        copy = std::make_shared<rt::Material>(*material);
        copy->SetName(material->name() + " (Faded)");
        copy->SetColor("_BaseColor", rt::Color{1, 1, 1, kFadedAlpha});
    }
    return fadedCopies.emplace_back(material, std::move(copy)).second;
}

void FireRayCameraToBus::Fade(rt::GameObject* building) {
    renderers.clear();
    building->GetComponentsInChildren(renderers);
    for (rt::MeshRenderer* part : renderers) {
        FadedRenderer& entry = NextEntry();
        ++fadedCount;
        entry.building = building;
        entry.renderer = part;
        // Saved before the swap below, since afterwards the renderer reports the see-through
        // copies.
        entry.originalMaterials = part->sharedMaterials();
        entry.inBox = true;
        fadedMaterials.clear();
        for (const std::shared_ptr<rt::Material>& material : entry.originalMaterials)
            fadedMaterials.push_back(FadedCopy(material));
        part->SetSharedMaterials(fadedMaterials);
    }
}

// Restores and compacts in one pass. With live entries A (met), B (left) and C (met), B is
// restored and emptied, C swaps into slot 1 and fadedCount becomes 2; B's emptied entry lands in
// slot 2 and keeps its buffer.
void FireRayCameraToBus::RestoreLeft(bool all) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fadedCount; ++i) {
        FadedRenderer& entry = faded[i];
        if (all || !entry.inBox) {
            // A renderer destroyed meanwhile has nothing to restore, but its entry is still freed.
            if (rt::MeshRenderer* part = entry.renderer.Get())
                part->SetSharedMaterials(entry.originalMaterials);
            entry.building = nullptr;
            entry.renderer = nullptr;
            entry.originalMaterials.clear();
        } else {
            if (kept != i) std::swap(faded[kept], entry);  // swaps the lists, copies nothing
            ++kept;
        }
    }
    fadedCount = kept;
}

void FireRayCameraToBus::RendererAlpha(float a) {
    rt::MeshRenderer* target = renderer.Get();
    if (target == nullptr) return;
    for (const std::shared_ptr<rt::Material>& material : target->materials()) {
        if (material != nullptr) material->SetColor("_BaseColor", rt::Color{1, 1, 1, a});
    }
}

}  // namespace Game
