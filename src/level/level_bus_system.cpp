#include "level/level_bus_system.h"

#include <memory>
#include <string>
#include <vector>

#include "bus/bus_fix_on_route.h"
#include "bus/bus_leave_world_check.h"
#include "bus/bus_light.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_speed_meter.h"
#include "bus/bus_to_target_distance.h"
#include "bus/player_bus_entity.h"
#include "core/game_logic_exception.h"
#include "data/asset_path_utility.h"
#include "entity/entity_component_pool.h"
#include "entity/entity_group_name.h"
#include "entity/entity_utility.h"
#include "level/bus_route_finder.h"
#include "level/level_scene_check.h"
#include "level/scene_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/wheel_bottom_out_handle.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_suspension_view_sync.h"

namespace Game {

namespace {

constexpr const char* kBusAsset = "Bus/Bus01";

// The box around the level's ground colliders: where the bus can be while it is in the world. Empty
// (nothing watched) for a level without ground.
rt::Bounds LevelWorldBounds(const SceneManager& level) {
    std::vector<rt::Collider*> colliders;
    if (const rt::Scene* scene = level.gameObject()->scene()) {
        for (const rt::GameObject* root : scene->rootObjects())
            root->GetComponentsInChildren(colliders, true);
    }
    std::erase_if(colliders, [](const rt::Collider* collider) {
        return collider->gameObject()->layer() != rt::Layers::Ground;
    });
    if (colliders.empty()) return {};
    rt::Vector3 low = colliders.front()->bounds().min();
    rt::Vector3 high = colliders.front()->bounds().max();
    for (const rt::Collider* collider : colliders) {
        const rt::Bounds box = collider->bounds();
        low = glm::min(low, box.min());
        high = glm::max(high, box.max());
    }
    return rt::Bounds{(low + high) * 0.5f, (high - low) * 0.5f};
}

}  // namespace

rt::Task<void> LevelBusSystem::LoadAsync() {
    // The level's data first: a broken level ends its load here, naming the fault, rather than play
    // for ever or throw every frame.
    if (const SceneManager* loaded = SceneManager::Current()) LevelSceneCheck::Check(*loaded);
    Game::PlayerBusEntity* bus = co_await EntityUtility::ShowEntityAsync<Game::PlayerBusEntity>(
        kBusAsset, std::string(EntityGroupName::Bus));
    playerBusEntity = bus;
    if (bus == nullptr) throw GameLogicException("Bus/Bus01 is not a PlayerBusEntity");
    // The tuning and suspension assets the bus asset names belong to the bus as shown; the wheels need
    // theirs before they start. A pooled bus has them already, so this costs nothing after the first level.
    co_await bus->LoadSettingAssetsAsync();
    bus->CheckDrivable(AssetPathUtility::GetEntityAssetPath(kBusAsset));

    const SceneManager* level = SceneManager::Current();
    const rt::Transform* spawnPoint = level != nullptr ? level->SpawnPoint() : nullptr;
    if (spawnPoint == nullptr) throw GameLogicException("LevelBusSystem: the level has no bus spawn point");
    bus->transform()->SetPositionAndRotation(spawnPoint->position(), spawnPoint->rotation());
    for (WheelController* wheel : {bus->FrontLeftWheelController(), bus->FrontRightWheelController(),
                                   bus->RearLeftWheelController(), bus->RearRightWheelController()}) {
        if (wheel != nullptr) wheel->SetEnabled(true);
    }
    // It stands, unmoved by physics, until the first touch.
    if (rt::Rigidbody* body = bus->Rigidbody()) body->SetIsKinematic(true);
    AddReadyComponents(bus);
    auto leaveWorld = std::make_shared<BusLeaveWorldCheck>();
    leaveWorld->WorldBounds = LevelWorldBounds(*level);
    bus->AddComponent(leaveWorld);
}

void LevelBusSystem::AddReadyComponents(Game::PlayerBusEntity* busEntity) {
    busEntity->AddComponent(std::make_shared<BusPlayerControlInput>());
    busEntity->AddComponent(std::make_shared<BusSpeedMeter>());
    busEntity->AddComponent(std::make_shared<WheelBottomOutHandle>());
    busEntity->AddComponent(std::make_shared<WheelSuspensionViewSync>());
    busEntity->AddComponent(std::make_shared<BusRouteFinder>());
    busEntity->AddComponent(std::make_shared<BusFixOnRoute>());
    busEntity->AddComponent(EntityComponentPool<BusToTargetDistance>::Make());
    busEntity->AddComponent(std::make_shared<BusLight>());
}

void LevelBusSystem::OnDisable() {
    GameSystem::OnDisable();
    if (Game::PlayerBusEntity* bus = playerBusEntity.Get()) EntityUtility::HideEntity(bus);
    playerBusEntity = nullptr;
}

}  // namespace Game
