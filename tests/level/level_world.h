#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bus/bus_component_types.h"
#include "bus/player_bus_entity.h"
#include "camera/camera_component_types.h"
#include "core/system_base.h"
#include "data/asset_path_utility.h"
#include "data/save/game_data_system.h"
#include "data/save/save_file_codec.h"
#include "entity/entity_world.h"
#include "level/level_bus_system.h"
#include "level/level_component_types.h"
#include "npc/npc_component_types.h"
#include "platform/analytics/analytics_services.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/app_facts/application.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "services/report_event_system.h"
#include "support/temp_folder.h"
#include "vehicle/vehicle_component_types.h"
#include "vehicle/wheel_suspension_setting.h"

namespace test {

// One stop of a fixture route on the road x = 0: pick-up at z = pickZ, drop-off at z = dropZ, the
// passenger waiting and leaving 3 m to the side of each.
struct StopSpec {
    std::vector<std::string> names;
    float pickZ;
    float dropZ;
};

// The entity world with the game's level, bus, passenger, traffic, camera and vehicle types, a save
// folder of its own, recording analytics, and the save, report and level bus systems registered.
// Writes small bus, passenger and camera prefabs into the scratch store and builds level scenes from
// a few numbers.
class LevelWorld : public EntityWorld {
protected:
    void SetUp() override {
        EntityWorld::SetUp();
        rt::RegisterRuntimeComponentTypes();
        Game::RegisterVehicleComponentTypes();
        Game::WheelSuspensionSetting::RegisterSettingType();
        Game::RegisterLevelComponentTypes();
        Game::RegisterBusComponentTypes();
        Game::RegisterNpcComponentTypes();
        Game::RegisterCameraComponentTypes();

        rt::ResetAnalyticsForTests();
        auto attributionSdk = std::make_unique<rt::RecordingAttributionSdk>();
        attribution = attributionSdk.get();
        rt::AnalyticsServices::SetAttribution(std::move(attributionSdk));
        rt::AnalyticsServices::SetSocial(std::make_unique<rt::RecordingSocialSdk>());

        rt::Application::SetPersistentDataPath(dataFolder.path());
        rt::Application::SetEditor(true);
        Game::PersistenceData save;
        save.passLevel = 2;
        save.nowLevelPlayCount = 4;
        WriteBytes(dataFolder.path() / "save.dat", Game::SaveFileCodec::Encode(save, {}, true));
        Game::SystemBase::Create<Game::GameDataSystem>();
        Game::SystemBase::Create<Game::ReportEventSystem>();
        busSystem = Game::SystemBase::Create<Game::LevelBusSystem>();

        WriteBusPrefab();
        for (const char* name : {"Ann", "Bob", "Cid"}) WritePassengerPrefab(name);
    }
    void TearDown() override {
        EntityWorld::TearDown();
        rt::ResetAnalyticsForTests();
    }

    // The bus: a dynamic box body without gravity (no ground is needed), four wheels switched off in
    // the asset, 1.6 m ahead of and behind the body's centre, and its two setting assets with their
    // defaults.
    void WriteBusPrefab() {
        assets.Write("Assets/Game/Entity/Bus/TestSuspension.asset", R"({"$type": "WheelSuspensionSetting"})");
        assets.Write("Assets/Game/Entity/Bus/TestBusSetting.asset", R"({"$type": "PlayerBusSetting"})");
        std::string wheels;
        const std::pair<const char*, const char*> roots[] = {{"Wheel_FL", "[-0.8, -0.25, 1.6]"},
                                                             {"Wheel_FR", "[0.8, -0.25, 1.6]"},
                                                             {"Wheel_RL", "[-0.8, -0.25, -1.6]"},
                                                             {"Wheel_RR", "[0.8, -0.25, -1.6]"}};
        for (const auto& [name, position] : roots) {
            if (!wheels.empty()) wheels += ",";
            wheels += fmt::format(
                R"({{"name": "{0}", "transform": {{"position": {1}}},
                     "components": [{{"type": "WheelController", "enabled": false,
                       "fields": {{"parentRigidbody": "#Rigidbody", "wheel": {{"mass": 50, "radius": 0.5}},
                         "suspension": {{
                           "suspensionSettingPath": "Entity/Bus/TestSuspension.asset"}}}}}}]}})",
                name, position);
        }
        assets.Write(Game::AssetPathUtility::GetEntityAssetPath("Bus/Bus01"),
                     fmt::format(R"({{"name": "Bus01", "layer": 9,
                "components": [
                  {{"type": "Rigidbody",
                    "fields": {{"mass": 1000, "isKinematic": false, "useGravity": false}}}},
                  {{"type": "BoxCollider", "fields": {{"size": [2, 0.5, 4]}}}},
                  {{"type": "PlayerBusEntity", "fields": {{"rigidbody": "", "engineForcePoint": "",
                    "playerBusSettingPath": "Entity/Bus/TestBusSetting.asset",
                    "frontLeftWheelController": "Wheel_FL", "frontRightWheelController": "Wheel_FR",
                    "rearLeftWheelController": "Wheel_RL", "rearRightWheelController": "Wheel_RR",
                    "frontLeftWheelView": "Wheel_FL", "frontRightWheelView": "Wheel_FR",
                    "rearLeftWheelView": "Wheel_RL", "rearRightWheelView": "Wheel_RR"}}}}],
                "children": [{0}]}})",
                                 wheels));
    }

    // A passenger "Npc/<name>" whose root object carries the name.
    void WritePassengerPrefab(const std::string& name) {
        assets.Write(Game::AssetPathUtility::GetEntityAssetPath("Npc/" + name),
                     fmt::format(R"({{"name": "{0}",
                "components": [{{"type": "Animator"}},
                               {{"type": "NpcPeopleEntity", "fields": {{"animator": "", "people": "Body"}}}}],
                "children": [{{"name": "Body"}}]}})",
                                 name));
    }

    // A level: the spawn point at (0, 0, spawnZ) turned by spawnYaw degrees, route 0 "Route" on the road
    // x = 0 from z = 0 to 400 with the stops given and the lane "Lane", and route 1 "OtherRoute" with one
    // stop and the lane "OtherLane". Lanes wait 1000 s before their first car. Answers the roots.
    std::vector<rt::GameObject*> BuildLevel(const std::vector<StopSpec>& stops, float spawnZ = 0,
                                            float spawnYaw = 0) {
        std::string stopObjects, stopRefs;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const StopSpec& stop = stops[i];
            std::string names;
            for (const std::string& name : stop.names) names += (names.empty() ? "\"" : ", \"") + name + "\"";
            const std::string path = fmt::format("Route/Stop{0}", i + 1);
            stopRefs += fmt::format("{0}\"{1}#BusTarget\"", i == 0 ? "" : ", ", path);
            stopObjects += fmt::format(
                R"({0}{{"name": "Stop{1}",
                  "components": [{{"type": "BusTarget", "fields": {{
                    "BusStopTarget": "{2}/Pick", "NpcIdlePoint": "{2}/Idle",
                    "BusEndStopPoine": "{2}/Drop", "NpcEndIdlePoint": "{2}/EndIdle", "NpcName": [{3}]}}}}],
                  "children": [
                    {{"name": "Pick", "transform": {{"position": [0, 0, {4}]}}}},
                    {{"name": "Idle", "transform": {{"position": [3, 0.5, {4}], "rotation": [0, 45, 0]}}}},
                    {{"name": "Drop", "transform": {{"position": [0, 0, {5}]}}}},
                    {{"name": "EndIdle", "transform": {{"position": [3, 0, {5}]}}}}]}})",
                i == 0 ? "" : ",", i + 1, path, names, stop.pickZ, stop.dropZ);
        }
        const std::string text = fmt::format(
            R"({{"objects": [
              {{"name": "Level",
               "components": [{{"type": "SceneManager", "fields": {{"spawnPoint": "Level/Spawn",
                 "busRoutes": ["Route#BusRoute", "OtherRoute#BusRoute"]}}}}],
               "children": [{{"name": "Spawn",
                 "transform": {{"position": [0, 0, {0}], "rotation": [0, {1}, 0]}}}}]}},
              {{"name": "Route",
               "components": [
                 {6},
                 {{"type": "BusRoute", "fields": {{"splineComputer": "Route", "targetList": [{2}],
                   "npcCarInThisRoute": ["Lane#CarElement"]}}}}],
               "children": [{3}]}},
              {{"name": "OtherRoute",
               "components": [
                 {7},
                 {{"type": "BusRoute", "fields": {{"splineComputer": "OtherRoute",
                   "targetList": ["OtherRoute/Stop#BusTarget"],
                   "npcCarInThisRoute": ["OtherLane#CarElement"]}}}}],
               "children": [{{"name": "Stop",
                 "components": [{{"type": "BusTarget", "fields": {{"NpcName": ["Cid"]}}}}]}}]}},
              {4},
              {5}]}})",
            spawnZ, spawnYaw, stopRefs, stopObjects, LaneObject("Lane", -20), LaneObject("OtherLane", 70),
            RoadSpline(0, 400), RoadSpline(50, 400));
        auto tree = rt::ObjectTreeAsset::Parse(text, "Scene/LevelTest.scene");
        return rt::InstantiateRoots(*tree, scene);
    }

    // A linear spline component along z from 0 to `length` at the given x (m).
    static std::string RoadSpline(float x, float length) {
        return fmt::format(R"({{"type": "Spline", "fields": {{"type": 1,
                 "points": [{{"position": [{0}, 0, 0]}}, {{"position": [{0}, 0, {1}]}}]}}}})",
                           x, length);
    }

    static std::string LaneObject(const std::string& name, float x) {
        return fmt::format(
            R"({{"name": "{0}", "components": [
                 {1},
                 {{"type": "CarElement",
                   "fields": {{"splineComputer": "{0}", "spawnTime": 1000, "intervalTime": 1000}}}}]}})",
            name, RoadSpline(x, 100));
    }

    // Steps until the task has finished (entity loads complete a frame after they are asked for).
    template <class T>
    void Finish(rt::Task<T>& task) {
        for (int frame = 0; frame < 30 && !task.IsCompleted(); ++frame) Step();
        ASSERT_TRUE(task.IsCompleted()) << "the task did not finish";
        task.Result();  // rethrows a failure
    }

    // Steps until `done` holds, at most `frames` frames; answers whether it came.
    template <class Predicate>
    bool StepUntil(Predicate done, int frames = 60) {
        for (int frame = 0; frame < frames && !done(); ++frame) Step();
        return done();
    }

    // Shows the bus for the level that is loaded.
    Game::PlayerBusEntity* LoadBus() {
        rt::Task<void> load = busSystem->LoadAsync();
        Finish(load);
        return busSystem->PlayerBusEntity();
    }

    // The parameters of every attribution event sent with this name, in sending order.
    std::vector<rt::AttributionEventValues> Sent(const std::string& eventName) const {
        std::vector<rt::AttributionEventValues> sent;
        for (const auto& event : attribution->events) {
            if (event.name == eventName) sent.push_back(event.values);
        }
        return sent;
    }

    TempFolder dataFolder;
    rt::RecordingAttributionSdk* attribution = nullptr;
    Game::LevelBusSystem* busSystem = nullptr;
};

}  // namespace test
