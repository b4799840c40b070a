#pragma once

#include <vector>

#include "level/bus_route.h"
#include "level/scene_element.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/scene_loader/object_ref.h"

namespace Game {

// The level scene's entry point for the code: one per level scene, reached through Current() while the
// level is active. It exposes the bus spawn point and the buildings, drives the scene's elements every
// frame (Update: each element's OnUpdate in array order) and forwards the level lifecycle hooks to them.
// Its routes are read by the bus's route finder; the game uses route 0 only.
// Not the framework's scene loader (rt::SceneManager).
class SceneManager : public SceneElement {
public:
    // The enabled manager of the active level, or null (no level, or between two levels).
    static SceneManager* Current() { return current.Get(); }

    rt::Transform* SpawnPoint() const { return spawnPoint.Get(); }
    // The level's routes; the game uses entry 0 only.
    const std::vector<rt::ObjectRef<BusRoute>>& BusRoutes() const { return busRoutes; }
    // The elements driven by this manager, in order; destroyed ones answer null.
    const std::vector<rt::ObjectRef<SceneElement>>& SceneElements() const { return sceneElements; }
    // No game logic reads them; the level camera hides buildings by tag.
    const std::vector<rt::ObjectRef<rt::GameObject>>& Buildings() const { return buildings; }

    // Each calls the same hook on every element in array order.
    void OnSceneLoadComplete() override;
    void OnGameStart() override;
    void OnGameComplete() override;
    void OnSceneUnLoad() override;
    void OnGameLose() override;

    template <class V>
    void VisitFields(V& v) {
        v.Field("spawnPoint", spawnPoint);
        v.Field("busRoutes", busRoutes);
        v.Field("sceneElements", sceneElements);
        v.Field("buildings", buildings);
    }

protected:
    // Becomes current; fails with "场景中有多个SceneManager" while another one is, which stays current.
    void OnEnable() override;
    // Stops being current (only if it is).
    void OnDisable() override;
    void Update() override;

private:
    template <class Hook>
    void ForEachElement(Hook hook);

    static rt::WeakRef<SceneManager> current;

    rt::ObjectRef<rt::Transform> spawnPoint;
    std::vector<rt::ObjectRef<BusRoute>> busRoutes;
    std::vector<rt::ObjectRef<SceneElement>> sceneElements;
    std::vector<rt::ObjectRef<rt::GameObject>> buildings;
};

}  // namespace Game
