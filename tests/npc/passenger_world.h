#pragma once

#include <fmt/format.h>
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bus/bus_component_types.h"
#include "bus/player_bus_entity.h"
#include "bus/player_bus_setting.h"
#include "camera/camera_component_types.h"
#include "camera/level_camera_entity.h"
#include "core/system_base.h"
#include "data/save/game_data_system.h"
#include "level/bus_route.h"
#include "level/bus_target.h"
#include "level/level_bus_system.h"
#include "level/level_camera_system.h"
#include "npc/npc_people_entity.h"
#include "npc/npc_world.h"
#include "platform/app_facts/application.h"
#include "platform/engine/engine_log.h"
#include "support/temp_folder.h"
#include "vehicle/vehicle_component_types.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_suspension_setting.h"

namespace test {

// Keeps the text of every line written to the engine's log, debug lines included.
class LogLines : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

// A level with a straight route along +z and stops on it, the level bus system's bus (a kinematic,
// gravity-free box on four inert wheels), the level camera rig and a save record, all made ready as
// the level flow does. The bus is moved by hand along the route; the components under test react.
//
// Stop i (from 0) lies at z = 100 (i + 1): pick-up at that z, the passenger waiting 5 m to the side,
// drop-off 40 m further on, the passenger's end point 6 m to the side of it.
class PassengerWorld : public NpcWorld {
protected:
    static constexpr float kWaitSide = 5;   // m, x of a waiting passenger
    static constexpr float kLeaveSide = 6;  // m, x of a passenger's end point

    static float PickUpZ(int stop) { return 100.0f * static_cast<float>(stop + 1); }
    static float DropOffZ(int stop) { return PickUpZ(stop) + 40; }

    void SetUp() override {
        NpcWorld::SetUp();
        Game::RegisterBusComponentTypes();
        Game::RegisterVehicleComponentTypes();
        Game::RegisterCameraComponentTypes();
        rt::Application::SetPersistentDataPath(dataFolder.path());
        rt::Application::SetDeviceUniqueIdentifier("npc-test-device");
        rt::Application::SetEditor(true);
        engineLogLevel = rt::EngineLog().level();
        rt::EngineLog().set_level(spdlog::level::debug);
        rt::EngineLog().sinks().push_back(log);
        WriteBusPrefab();
        WriteCameraPrefab();
        assets.Write(Game::AssetPathUtility::GetEntityAssetPath("Npc/Walker"), PassengerPrefab());
    }
    void TearDown() override {
        std::erase(rt::EngineLog().sinks(), std::static_pointer_cast<spdlog::sinks::sink>(log));
        rt::EngineLog().set_level(engineLogLevel);
        NpcWorld::TearDown();
    }

    // Builds the level with `stopCount` stops, the save at `stage`, then loads the bus and the camera
    // and waits for the first passenger.
    void StartLevel(int stopCount, int stage = 1) {
        BuildScene(LevelScene(stopCount));
        route = scene->FindRoot("Route")->GetComponent<Game::BusRoute>();
        data = Game::SystemBase::Create<Game::GameDataSystem>();
        for (int s = data->CurrentStage(); s < stage; ++s) data->IncreaseStage();
        busSystem = Game::SystemBase::Create<Game::LevelBusSystem>();
        cameraSystem = Game::SystemBase::Create<Game::LevelCameraSystem>();

        rt::Task<void> busLoad = busSystem->LoadAsync();
        for (int i = 0; i < 10 && !busLoad.IsCompleted(); ++i) Step();
        ASSERT_TRUE(busLoad.IsCompleted());
        busLoad.Result();
        bus = busSystem->PlayerBusEntity();
        // The wheels start next frame; the level flow loads these settings from the bus asset.
        bus->SetPlayerBusSetting(&busSetting);
        for (Game::WheelController* wheel : bus->AllWheelControllers())
            wheel->MutableSuspension().SetSuspensionSetting(&wheelSetting);

        rt::Task<void> cameraLoad = cameraSystem->LoadAsync();
        for (int i = 0; i < 10 && !cameraLoad.IsCompleted(); ++i) Step();
        ASSERT_TRUE(cameraLoad.IsCompleted());
        cameraLoad.Result();
        camera = cameraSystem->CurrentCamera();
        WaitForPassenger(0);
    }

    // Frames until the route has shown its passenger number `index` (from 0).
    void WaitForPassenger(size_t index) {
        for (int i = 0; i < 10 && route->NpcPeople().size() <= index; ++i) Step();
        ASSERT_GT(route->NpcPeople().size(), index);
        ASSERT_NE(Passenger(index), nullptr);
    }

    Game::NpcPeopleEntity* Passenger(size_t index) const { return route->NpcPeople().at(index).Get(); }

    // Puts the bus on the route at `z` (m); its body is kinematic whenever it is halted.
    void MoveBusTo(float z) const { bus->CachedTransform()->SetPosition(rt::Vector3(0, 0, z)); }

    template <class T>
    static bool Has(const Game::GameEntityLogic* entity) {
        return entity->ContainComponent(T::UniqueId());
    }

    static rt::Vector3 Flat(const rt::Vector3& v) { return {v.x, 0, v.z}; }

private:
    void WriteBusPrefab() {
        std::string wheels;
        std::string views;
        const char* names[] = {"FL", "FR", "RL", "RR"};
        const float xs[] = {-1, 1, -1, 1};
        const float zs[] = {3, 3, -3, -3};
        for (int i = 0; i < 4; ++i) {
            wheels += fmt::format(
                R"(, {{"name": "Wheel_{0}", "transform": {{"position": [{1}, 0, {2}]}},
                     "components": [{{"type": "WheelController", "enabled": false,
                       "fields": {{"parentRigidbody": "", "wheel": {{"radius": 0.5, "raycastCount": 3, "raycastLayerMask": 256}}}}}}]}})",
                names[i], xs[i], zs[i]);
            views += fmt::format(R"(, {{"name": "View_{0}", "transform": {{"position": [{1}, 0, {2}]}}}})",
                                 names[i], xs[i], zs[i]);
        }
        assets.Write(Game::AssetPathUtility::GetEntityAssetPath("Bus/Bus01"),
                     R"({"name": "Bus01", "layer": 9, "components": [
              {"type": "Rigidbody", "fields": {"mass": 1500, "isKinematic": true, "useGravity": false}},
              {"type": "BoxCollider", "fields": {"size": [2.5, 2.3, 9.4], "center": [0, 1.45, 0]}},
              {"type": "PlayerBusEntity", "fields": {"rigidbody": "", "engineForcePoint": "",
                "frontLeftWheelController": "Wheel_FL", "frontRightWheelController": "Wheel_FR",
                "rearLeftWheelController": "Wheel_RL", "rearRightWheelController": "Wheel_RR",
                "frontLeftWheelView": "View_FL", "frontRightWheelView": "View_FR",
                "rearLeftWheelView": "View_RL", "rearRightWheelView": "View_RR"}}],
            "children": [{"name": "Body"})" +
                         wheels + views + "]}");
    }

    void WriteCameraPrefab() {
        assets.Write(Game::AssetPathUtility::GetEntityAssetPath("Camera/LevelCamera"),
                     R"({"name": "LevelCamera", "components": [
              {"type": "LevelCameraEntity", "fields": {"followCamera": "Follow", "upCamera": "Up", "winEffect": "WinEffect"}}],
            "children": [
              {"name": "Follow", "components": [{"type": "VirtualCamera"}]},
              {"name": "Up", "active": false, "components": [{"type": "VirtualCamera"}]},
              {"name": "WinEffect", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]})");
    }

    // Its animator shows each trigger as a clip: "Wave" for "Waving", "Step" for "Walk".
    static std::string PassengerPrefab() {
        return R"({"name": "Walker", "components": [
              {"type": "Animator", "fields": {"clips": [
                {"name": "Wave", "kind": "wave", "parameter": "Waving", "target": "Body", "duration": 0.4},
                {"name": "Step", "kind": "pop", "parameter": "Walk", "target": "Body", "duration": 0.2}]}},
              {"type": "NpcPeopleEntity", "fields": {"animator": "", "people": "Body"}}],
            "children": [{"name": "Body"}]})";
    }

    static std::string LevelScene(int stopCount) {
        std::string targets;
        std::string stops;
        for (int i = 0; i < stopCount; ++i) {
            const std::string name = fmt::format("Stop{0}", i);
            targets += fmt::format(R"({0}"Stops/{1}")", i == 0 ? "" : ", ", name);
            stops += fmt::format(
                R"({0}{{"name": "{1}", "components": [{{"type": "BusTarget", "fields": {{
                     "BusStopTarget": "Stops/{1}/Pick", "NpcIdlePoint": "Stops/{1}/Wait",
                     "BusEndStopPoine": "Stops/{1}/Drop", "NpcEndIdlePoint": "Stops/{1}/Leave", "NpcName": ["Walker"]}}}}],
                   "children": [
                     {{"name": "Pick", "transform": {{"position": [0, 0, {2}]}}}},
                     {{"name": "Wait", "transform": {{"position": [{4}, 0, {2}]}}}},
                     {{"name": "Drop", "transform": {{"position": [0, 0, {3}]}}}},
                     {{"name": "Leave", "transform": {{"position": [{5}, 0, {3}]}}}}]}})",
                i == 0 ? "" : ", ", name, PickUpZ(i), DropOffZ(i), kWaitSide, kLeaveSide);
        }
        return fmt::format(R"({{"objects": [
              {{"name": "Level", "components": [{{"type": "SceneManager",
                "fields": {{"spawnPoint": "Level/Spawn", "busRoutes": ["Route"]}}}}],
               "children": [{{"name": "Spawn"}}]}},
              {{"name": "Route", "components": [
                 {{"type": "Spline", "fields": {{"type": 1, "points": [{{"position": [0, 0, -10]}}, {{"position": [0, 0, 1000]}}]}}}},
                 {{"type": "BusRoute", "fields": {{"splineComputer": "Route", "targetList": [{0}], "path": "Route/Path"}}}}],
               "children": [{{"name": "Path", "components": [{{"type": "MeshRenderer", "fields": {{"shape": "box"}}}}]}}]}},
              {{"name": "Stops", "children": [{1}]}}]}})",
                           targets, stops);
    }

protected:
    TempFolder dataFolder;
    std::shared_ptr<LogLines> log = std::make_shared<LogLines>();
    spdlog::level::level_enum engineLogLevel = spdlog::level::info;
    Game::PlayerBusSetting busSetting;
    Game::WheelSuspensionSetting wheelSetting;
    Game::BusRoute* route = nullptr;
    Game::GameDataSystem* data = nullptr;
    Game::LevelBusSystem* busSystem = nullptr;
    Game::LevelCameraSystem* cameraSystem = nullptr;
    Game::PlayerBusEntity* bus = nullptr;
    Game::LevelCameraEntity* camera = nullptr;
};

}  // namespace test
