#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "entity/entity_world.h"
#include "level/level_component_types.h"
#include "level/scene_manager.h"
#include "npc/npc_component_types.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/runtime_component_types.h"

namespace test {

// An entity world with the passenger and traffic types registered, able to build a level scene from
// text and to write car prefabs and lane settings into its asset store.
class NpcWorld : public EntityWorld {
protected:
    void SetUp() override {
        EntityWorld::SetUp();
        Game::RegisterLevelComponentTypes();
        Game::RegisterNpcComponentTypes();
        rt::RegisterRuntimeComponentTypes();
    }
    // Nothing the test ran may have thrown out of an engine hook (tween callbacks, entity updates).
    void TearDown() override {
        for (const rt::HookError& e : hookErrors) ADD_FAILURE() << e.hook << ": " << e.message;
        EntityWorld::TearDown();
    }

    // Builds the scene text's objects; answers its first root.
    rt::GameObject* BuildScene(const std::string& text) {
        auto tree = rt::ObjectTreeAsset::Parse(text, "Scene/NpcTest.scene");
        std::vector<rt::GameObject*> roots = rt::InstantiateRoots(*tree, scene);
        return roots.front();
    }

    // A car asset "AICar/<name>" whose root carries a CarEntity.
    void WriteCarPrefab(const std::string& name) { WritePrefab("AICar/" + name, "CarEntity"); }

    // A lane setting at the game-relative path, from the members given ("npcSpeed": 0.2, ...).
    void WriteLaneSetting(const std::string& relativePath, const std::string& members) {
        assets.Write("Assets/Game/" + relativePath,
                     fmt::format(R"({{"$type": "NPCCarSetting", {0}}})", members));
    }

    // A spawner object's JSON: a straight lane along z from `fromZ` to `toZ` at `x` (m), named after
    // the object, with the spawner's scene countdowns (s).
    static std::string LaneObject(const std::string& name, const std::string& settingPath, float fromZ,
                                  float toZ, float spawnTime, float intervalTime, float x = 0) {
        return fmt::format(
            R"({{"name": "{0}", "components": [
                 {{"type": "Spline", "fields": {{"type": 1, "points": [{{"position": [{5}, 0, {2}]}}, {{"position": [{5}, 0, {3}]}}]}}}},
                 {{"type": "CarElement", "fields": {{"npcCarSettingPath": "{1}", "splineComputer": "{0}",
                   "spawnTime": {4}, "intervalTime": {6}}}}}]}})",
            name, settingPath, fromZ, toZ, spawnTime, x, intervalTime);
    }
};

}  // namespace test
