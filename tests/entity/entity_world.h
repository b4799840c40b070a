#pragma once

#include <string>
#include <vector>

#include "core/framework.h"
#include "core/system_entry.h"
#include "data/asset_path_utility.h"
#include "data/resources/resource_world.h"
#include "entity/custom_entity_component.h"
#include "entity/entity_system.h"
#include "entity/game_entity_logic.h"
#include "platform/framework/event_manager.h"
#include "platform/scene_loader/component_type_registry.h"

namespace test {

// A bus logic as the prefab files carry it; counts its initialisations.
class TestBusEntity : public Game::GameEntityLogic {
public:
    void OnInit(void* userData) override {
        GameEntityLogic::OnInit(userData);
        ++initCount;
    }
    int initCount = 0;
};

// Another logic class, for typed lookups that must fail.
class TestCameraEntity : public Game::GameEntityLogic {};

// A launch-scene spine (root, registry, event and entity managers) over a scratch asset store with
// the start-up entity groups, and an EntitySystem once the root has started.
class EntityWorld : public ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        rt::ComponentTypeRegistry::Register<TestBusEntity>("TestBusEntity");
        rt::ComponentTypeRegistry::Register<TestCameraEntity>("TestCameraEntity");
        rt::GameObject* spine = manager->gameObject();
        spine->AddComponent<rt::EventManager>();
        entities = spine->AddComponent<Game::CustomEntityComponent>();
        spine->AddComponent<Game::SystemEntry>();
        spine->AddComponent<Game::Framework>();
        for (const char* group : {"Bus", "Camera", "Npc", "Car"})
            entities->AddEntityGroup(group, 10, 5, 60, 0);
        Step();  // the root resolves its handles
        system = Game::EntitySystem::Create<Game::EntitySystem>();
    }

    // Writes the prefab a relative entity path ("Bus/Bus01") names, with one logic component.
    void WritePrefab(const std::string& relativePath, const std::string& logicType) {
        assets.Write(Game::AssetPathUtility::GetEntityAssetPath(relativePath),
                     R"({"name": "Prefab", "components": [{"type": ")" + logicType + R"("}]})");
    }

    Game::CustomEntityComponent* entities = nullptr;
    Game::EntitySystem* system = nullptr;
};

}  // namespace test
