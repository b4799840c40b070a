#include "npc/car_element.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "npc/car_entity.h"
#include "npc/car_fix_on_route.h"
#include "npc/car_move.h"
#include "npc/npc_world.h"

namespace {

using Game::CarElement;
using Game::CarEntity;
using Game::CarFixOnRoute;
using Game::CarMove;

constexpr const char* kSettingPath = "Entity/AICar/LaneSetting.asset";
constexpr const char* kOtherSettingPath = "Entity/AICar/OtherLaneSetting.asset";

class CarElementTest : public test::NpcWorld {
protected:
    void SetUp() override {
        NpcWorld::SetUp();
        WriteCarPrefab("Sedan");
    }

    // A level whose scene manager drives the lanes given (LaneObject JSON), in order.
    std::vector<CarElement*> BuildLevel(const std::vector<std::string>& lanes) {
        std::vector<std::string> names;
        std::string elements;
        std::string objects;
        for (const std::string& lane : lanes) {
            names.push_back(nlohmann::json::parse(lane)["name"]);
            elements += (elements.empty() ? "\"" : ", \"") + names.back() + "#CarElement\"";
            objects += ", " + lane;
        }
        BuildScene(R"({"objects": [{"name": "Level", "components": [{"type": "SceneManager",
            "fields": {"sceneElements": [)" +
                   elements + "]}}]}" + objects + "]}");
        std::vector<CarElement*> result;
        for (const std::string& name : names)
            result.push_back(scene->FindRoot(name)->GetComponent<CarElement>());
        return result;
    }

    // Frames until the lane's setting has arrived from the asset store.
    void WaitForSetting(CarElement* lane) {
        for (int i = 0; i < 10 && lane->NPCCarSetting() == nullptr; ++i) Step();
        ASSERT_NE(lane->NPCCarSetting(), nullptr);
    }
};

TEST_F(CarElementTest, TheSettingArrivesFromItsPathWithTheDefaultsOfANewAsset) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 3, "npcSpeed": 0.5, "npcList": ["Sedan", "Van"])");
    CarElement* lane = BuildLevel({LaneObject("Lane", kSettingPath, 0, 10, 1, 1)})[0];
    EXPECT_EQ(lane->NPCCarSetting(), nullptr);  // loads on a later frame
    WaitForSetting(lane);
    const Game::NPCCarSetting& setting = *lane->NPCCarSetting();
    EXPECT_FLOAT_EQ(setting.SpawnNpcTime(), 0);
    EXPECT_FLOAT_EQ(setting.IntervalTime(), 3);
    EXPECT_FLOAT_EQ(setting.NpcSpeed(), 0.5f);
    EXPECT_EQ(setting.NpcList(), (std::vector<std::string>{"Sedan", "Van"}));
    EXPECT_FLOAT_EQ(setting.CollisionForce(), 10000);

    // The hook the level flow does not call restarts both countdowns from the setting.
    lane->OnSceneLoadComplete();
    EXPECT_FLOAT_EQ(lane->SpawnTime(), 0);
    EXPECT_FLOAT_EQ(lane->IntervalTime(), 3);
}

// While the level loads each lane builds, of every kind of its list, as many cars as it can have on
// the road at once (seconds on the lane over the interval, plus one; the group's capacity of 5 for a
// lane that never empties), keeps them out of sight and hides them into the pool when it starts.
TEST_F(CarElementTest, LanesBuildTheCarsTheyCanHaveOnTheRoadWhileTheLevelLoads) {
    WriteCarPrefab("Van");
    struct Case {
        const char* setting;
        const char* members;
        int perKind;
        int kinds;
    };
    const Case cases[] = {
        // 10 m at 0.1 m a 0.02 s step: 2 s on the lane.
        {"Entity/AICar/Dense.asset", R"("intervalTime": 0.9, "npcSpeed": 0.1, "npcList": ["Sedan", "Van"])",
         3, 2},
        {"Entity/AICar/Sparse.asset", R"("intervalTime": 3, "npcSpeed": 0.1, "npcList": ["Sedan"])", 1, 1},
        {"Entity/AICar/Parked.asset", R"("intervalTime": 3, "npcSpeed": 0, "npcList": ["Van"])", 5, 1},
    };
    std::vector<std::string> objects;
    for (const Case& c : cases) {
        WriteLaneSetting(c.setting, c.members);
        objects.push_back(LaneObject(fmt::format("Lane{0}", objects.size()), c.setting, 0, 10, 5, 5,
                                     10.0f * static_cast<float>(objects.size())));
    }
    std::vector<CarElement*> lanes = BuildLevel(objects);
    int total = 0;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        SCOPED_TRACE(cases[i].setting);
        WaitForSetting(lanes[i]);
        EXPECT_EQ(lanes[i]->CarsOnRoadAtOnce(), cases[i].perKind);
        total += cases[i].perKind * cases[i].kinds;
    }
    Step(3);  // the prewarm loads arrive
    const rt::EntityGroup* group = entities->GetEntityGroup("Car");
    EXPECT_EQ(group->InstanceCount(), total);
    EXPECT_EQ(group->HeldInstances(), total);
    ASSERT_EQ(group->EntityCount(), total);
    for (const rt::Entity* car : group->Entities()) EXPECT_FALSE(car->Logic()->Visible());

    for (CarElement* lane : lanes) lane->NpcCarAction();
    Step();
    EXPECT_EQ(group->EntityCount(), 0);
    EXPECT_EQ(group->InstanceCount(), total);
    for (CarElement* lane : lanes) lane->OnSceneUnLoad();
    EXPECT_EQ(group->HeldInstances(), 0);
}

TEST_F(CarElementTest, CountdownsRunOnlyOnceStartedThenTheSettingIntervalPacesTheCars) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 1, "npcList": ["Sedan"])");
    CarElement* lane = BuildLevel({LaneObject("Lane", kSettingPath, 0, 10, 2, 0.5f)})[0];
    WaitForSetting(lane);
    Step(5, 0.125);
    EXPECT_FLOAT_EQ(lane->SpawnTime(), 2);  // idle until its route starts it
    EXPECT_FALSE(lane->LoadingId().has_value());

    lane->NpcCarAction();
    // 0.125 s frames: the scene's 2 s run out after frame 16 and go negative in frame 17; the
    // scene's 0.5 s interval then reaches 0 in frame 21; later cars every 1 s (8 frames).
    // The prewarmed cars are shown from the pool in the frame of their spawn.
    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 40; ++frame) {
        const std::size_t before = lane->AllCar.size();
        Step(1, 0.125);
        if (lane->AllCar.size() > before) spawnFrames.push_back(frame);
    }
    EXPECT_EQ(spawnFrames, (std::vector<int>{21, 29, 37}));
    EXPECT_EQ(lane->AllCar.size(), 3u);
}

TEST_F(CarElementTest, ASpawnedCarStartsAtTheLanesFirstPointWithItsComponentsSet) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 100, "npcSpeed": 0, "npcList": ["Sedan"])");
    CarElement* lane = BuildLevel({LaneObject("Lane", kSettingPath, 4, 30, -1, 0, 2)})[0];
    WaitForSetting(lane);
    lane->NpcCarAction();
    Step(3);
    EXPECT_FALSE(lane->LoadingId().has_value());
    ASSERT_EQ(lane->AllCar.size(), 1u);
    CarEntity* car = lane->AllCar[0].Get();
    const rt::Vector3 position = car->CachedTransform()->position();
    EXPECT_NEAR(position.x, 2, 1e-4);
    EXPECT_NEAR(position.z, 4, 1e-4);

    auto* move = car->GetComponent<CarMove>(CarMove::UniqueId());
    auto* fix = car->GetComponent<CarFixOnRoute>(CarFixOnRoute::UniqueId());
    ASSERT_NE(move, nullptr);
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(move->CarElement, lane);
    EXPECT_EQ(move->NpcCarSetting, lane->NPCCarSetting());
    EXPECT_EQ(fix->SplineComputer.Get(), lane->SplineComputer());
    EXPECT_TRUE(car->FixedUpdateEnabled());
}

// Speed is a distance per physics step, so in m/s it follows the step rate: 0.2 m a step is 10 m/s at
// 0.02 s steps and 20 m/s at 0.01 s steps.
TEST_F(CarElementTest, CarSpeedIsMetresPerPhysicsStep) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 100, "npcSpeed": 0.2, "npcList": ["Sedan"])");
    CarElement* lane = BuildLevel({LaneObject("Lane", kSettingPath, 0, 500, -1, 0)})[0];
    WaitForSetting(lane);
    lane->NpcCarAction();
    Step(3);
    ASSERT_EQ(lane->AllCar.size(), 1u);
    CarEntity* car = lane->AllCar[0].Get();
    rt::Transform* transform = car->CachedTransform();

    // Driven by the engine's 0.02 s steps for one second.
    float startZ = transform->position().z;
    Step(50, 0.02);
    EXPECT_NEAR(transform->position().z - startZ, 10, 1e-3);
    EXPECT_NEAR(transform->position().x, 0, 1e-4);  // still on the lane

    struct Case {
        float step;
        float metresPerSecond;
    };
    for (const Case& c : {Case{0.02f, 10}, Case{0.01f, 20}}) {
        SCOPED_TRACE(c.step);
        startZ = transform->position().z;
        car->OnFixedUpdate(c.step, c.step);
        EXPECT_NEAR((transform->position().z - startZ) / c.step, c.metresPerSecond, 1e-2);
    }
}

TEST_F(CarElementTest, ACarReachingTheLanesEndIsHiddenByTheNextUpdate) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 100, "npcSpeed": 0, "npcList": ["Sedan"])");
    CarElement* lane = BuildLevel({LaneObject("Lane", kSettingPath, 0, 10, -1, 0)})[0];
    WaitForSetting(lane);
    lane->NpcCarAction();
    Step(3);
    ASSERT_EQ(lane->AllCar.size(), 1u);
    CarEntity* car = lane->AllCar[0].Get();
    auto* fix = car->GetComponent<CarFixOnRoute>(CarFixOnRoute::UniqueId());
    ASSERT_NE(fix, nullptr);

    fix->PathPercent = 0.999;
    lane->OnUpdate(0, 0);
    EXPECT_EQ(lane->AllCar.size(), 1u);

    // Driven past the end, the physics step projects it onto fraction 1; the update after retires it.
    car->CachedTransform()->SetPosition(rt::Vector3(0, 0, 12));
    car->OnFixedUpdate(0.02f, 0.02f);
    EXPECT_DOUBLE_EQ(fix->PathPercent, 1.0);
    EXPECT_EQ(lane->AllCar.size(), 1u);
    lane->OnUpdate(0, 0);
    EXPECT_TRUE(lane->AllCar.empty());
    EXPECT_FALSE(car->Available());
    EXPECT_EQ(car->GetComponent(CarMove::UniqueId()), nullptr);  // hiding dropped its components
}

TEST_F(CarElementTest, AHitLaneIsFrozenWhileOtherLanesRun) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 0.5, "npcSpeed": 0.2, "npcList": ["Sedan"])");
    std::vector<CarElement*> lanes = BuildLevel(
        {LaneObject("Hit", kSettingPath, 0, 3, -1, 0), LaneObject("Other", kSettingPath, 0, 3, -1, 0, 20)});
    WaitForSetting(lanes[0]);
    WaitForSetting(lanes[1]);
    for (CarElement* lane : lanes) lane->NpcCarAction();
    Step(3);
    ASSERT_EQ(lanes[0]->AllCar.size(), 1u);
    ASSERT_EQ(lanes[1]->AllCar.size(), 1u);

    // The crash marks the lane; the hit lane's cars keep their components here so that only the
    // lane's own freeze can stop their retirement.
    lanes[0]->IsCollision = true;
    CarEntity* frozenCar = lanes[0]->AllCar[0].Get();
    // Frame by frame, cars added to and retired from each lane (pooled cars come back as the same
    // instances, so the lists' sizes tell spawns and retirements apart).
    int added[2] = {0, 0};
    int retired[2] = {0, 0};
    for (int frame = 0; frame < 180; ++frame) {
        const size_t before[2] = {lanes[0]->AllCar.size(), lanes[1]->AllCar.size()};
        Step();
        for (int i = 0; i < 2; ++i) {
            const size_t after = lanes[i]->AllCar.size();
            if (after > before[i]) added[i] += static_cast<int>(after - before[i]);
            if (after < before[i]) retired[i] += static_cast<int>(before[i] - after);
        }
    }
    EXPECT_EQ(added[0], 0);
    EXPECT_EQ(retired[0], 0);
    ASSERT_EQ(lanes[0]->AllCar.size(), 1u);
    EXPECT_EQ(lanes[0]->AllCar[0], frozenCar);
    EXPECT_DOUBLE_EQ(frozenCar->GetComponent<CarFixOnRoute>(CarFixOnRoute::UniqueId())->PathPercent, 1.0);
    // 3 s at one car per 0.5 s, each living 0.3 s on its 3 m lane at 10 m/s.
    EXPECT_GE(added[1], 5);
    EXPECT_GE(retired[1], 5);
}

TEST_F(CarElementTest, LeavingOrLosingTheLevelStopsTheLane) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 0.2, "npcSpeed": 0.01, "npcList": ["Sedan"])");
    WriteLaneSetting(kOtherSettingPath, R"("intervalTime": 0.2, "npcSpeed": 0.01, "npcList": ["Sedan"])");
    std::vector<CarElement*> lanes = BuildLevel({LaneObject("Unloaded", kSettingPath, 0, 50, -1, 0),
                                                 LaneObject("Lost", kOtherSettingPath, 0, 50, -1, 0, 20)});
    WaitForSetting(lanes[0]);
    WaitForSetting(lanes[1]);
    for (CarElement* lane : lanes) lane->NpcCarAction();
    StepSeconds(0.5);
    const std::vector<rt::WeakRef<CarEntity>> unloadedCars = lanes[0]->AllCar;
    const std::vector<rt::WeakRef<CarEntity>> lostCars = lanes[1]->AllCar;
    ASSERT_GE(unloadedCars.size(), 2u);
    ASSERT_GE(lostCars.size(), 2u);

    lanes[0]->OnSceneUnLoad();
    lanes[1]->OnGameLose();
    EXPECT_TRUE(lanes[0]->AllCar.empty());
    for (const auto& car : unloadedCars) EXPECT_FALSE(car->Available());
    EXPECT_EQ(lanes[1]->AllCar, lostCars);
    const rt::Vector3 standing = lostCars[0]->CachedTransform()->position();
    StepSeconds(1);
    EXPECT_FALSE(lanes[0]->IsAction);
    EXPECT_FALSE(lanes[1]->IsAction);
    EXPECT_TRUE(lanes[0]->AllCar.empty());  // no more spawns
    EXPECT_EQ(lanes[1]->AllCar, lostCars);
    for (const auto& car : lostCars) {
        EXPECT_TRUE(car->Available());
        EXPECT_EQ(car->GetComponent(CarMove::UniqueId()), nullptr);
    }
    EXPECT_EQ(lostCars[0]->CachedTransform()->position(), standing);
}

// A car destroyed before its lane (its group torn down around it) is never touched again: the next
// update drops it from the list and retires the others as usual, and leaving or losing the level
// hides or stops only the cars still there.
TEST_F(CarElementTest, ACarDestroyedBeforeItsLaneLeavesTheLaneUntouched) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 0.2, "npcSpeed": 0, "npcList": ["Sedan"])");
    WriteLaneSetting(kOtherSettingPath, R"("intervalTime": 0.2, "npcSpeed": 0, "npcList": ["Sedan"])");
    std::vector<CarElement*> lanes =
        BuildLevel({LaneObject("Retiring", kSettingPath, 0, 50, -1, 0),
                    LaneObject("Unloaded", kOtherSettingPath, 0, 50, -1, 0, 20)});
    for (CarElement* lane : lanes) {
        WaitForSetting(lane);
        lane->NpcCarAction();
    }
    StepSeconds(0.5);
    for (CarElement* lane : lanes) {
        ASSERT_GE(lane->AllCar.size(), 2u);
        lane->IsAction = false;  // no more spawns: the lists only shrink from here
    }
    for (CarElement* lane : lanes) rt::Object::Destroy(lane->AllCar[0]->gameObject());
    Step();
    ASSERT_EQ(lanes[0]->AllCar[0].Get(), nullptr);
    const std::size_t before = lanes[0]->AllCar.size();
    CarEntity* atEnd = lanes[0]->AllCar[1].Get();
    atEnd->GetComponent<CarFixOnRoute>(CarFixOnRoute::UniqueId())->PathPercent = 1;

    lanes[0]->IsAction = true;
    lanes[0]->OnUpdate(0, 0);
    EXPECT_EQ(lanes[0]->AllCar.size(), before - 2);  // the destroyed one and the retired one
    EXPECT_FALSE(atEnd->Available());
    for (const auto& car : lanes[0]->AllCar) EXPECT_TRUE(car && car->Available());

    // The other lane still lists its destroyed car when the level is lost and then left.
    const std::vector<rt::WeakRef<CarEntity>> live(lanes[1]->AllCar.begin() + 1, lanes[1]->AllCar.end());
    lanes[1]->OnGameLose();
    for (const auto& car : live) EXPECT_EQ(car->GetComponent(CarMove::UniqueId()), nullptr);
    lanes[1]->OnSceneUnLoad();
    EXPECT_TRUE(lanes[1]->AllCar.empty());
    for (const auto& car : live) EXPECT_FALSE(car->Available());
}

// Loads in flight: a logic of another kind is shown but not driven; a car still loading when the
// level is left never arrives on the lane.
TEST_F(CarElementTest, OnlyCarsArrivingForARunningLaneAreDriven) {
    WritePrefab("AICar/Crate", "TestCameraEntity");
    WriteLaneSetting(kSettingPath, R"("intervalTime": 100, "npcList": ["Crate"])");
    WriteLaneSetting(kOtherSettingPath, R"("intervalTime": 100, "npcList": ["Sedan"])");
    std::vector<CarElement*> lanes = BuildLevel({LaneObject("Crates", kSettingPath, 0, 50, -1, 0),
                                                 LaneObject("Left", kOtherSettingPath, 0, 50, -1, 0, 20)});
    WaitForSetting(lanes[0]);
    WaitForSetting(lanes[1]);
    for (CarElement* lane : lanes) lane->NpcCarAction();
    Step();
    ASSERT_TRUE(lanes[0]->LoadingId().has_value());
    ASSERT_TRUE(lanes[1]->LoadingId().has_value());
    const int leftLoad = *lanes[1]->LoadingId();
    lanes[1]->OnSceneUnLoad();
    EXPECT_FALSE(system->IsEntityLoading(leftLoad));

    Step(3);
    EXPECT_FALSE(lanes[0]->LoadingId().has_value());
    EXPECT_TRUE(lanes[0]->AllCar.empty());
    EXPECT_TRUE(lanes[1]->AllCar.empty());
    EXPECT_EQ(entities->EntityCount(), 1);  // only the crate
}

}  // namespace

// The car group holds the lane's prewarmed cars while the lane runs. Once the level is left it
// releases the instances unused for its expire time, and with the last instance of a prefab the
// manager's hold on it; the lane keeps its own while it exists, so the file is not read again (a
// prefab broken on disk since is never seen) and the hold goes with the lane.
TEST_F(CarElementTest, ACarPrefabIsReadOnceWhileItsLaneLives) {
    WriteLaneSetting(kSettingPath, R"("intervalTime": 1000, "npcSpeed": 0, "npcList": ["Sedan"])");
    CarElement* lane = BuildLevel({LaneObject("Lane", kSettingPath, 0, 10, -1, 0)})[0];
    WaitForSetting(lane);
    Step(3);  // the prewarmed cars arrive
    lane->NpcCarAction();
    Step(3);
    ASSERT_EQ(lane->AllCar.size(), 1u);
    const std::string prefab = Game::AssetPathUtility::GetEntityAssetPath("AICar/Sedan");
    const rt::EntityGroup* group = entities->GetEntityGroup("Car");
    const int prewarmed = group->InstanceCount();
    EXPECT_EQ(group->HeldInstances(), prewarmed);
    EXPECT_EQ(manager->HoldCount(prefab), prewarmed + 1);  // every instance and the lane

    lane->AllCar[0]->GetComponent<CarFixOnRoute>(CarFixOnRoute::UniqueId())->PathPercent = 1;
    lane->OnUpdate(0, 0);
    ASSERT_TRUE(lane->AllCar.empty());
    StepSeconds(75, 0.5);  // past the 60 s expire time and the next 10 s release
    EXPECT_EQ(group->InstanceCount(), prewarmed);  // held for the running lane

    lane->OnSceneUnLoad();  // the level is left; the lane object goes a little later
    EXPECT_EQ(group->HeldInstances(), 0);
    StepSeconds(75, 0.5);
    ASSERT_EQ(group->InstanceCount(), 0);
    EXPECT_EQ(manager->HoldCount(prefab), 1);

    assets.Write(prefab, "not a prefab");
    lane->NpcCarAction();
    lane->SetIntervalTime(0.01f);
    Step(3);
    ASSERT_EQ(lane->AllCar.size(), 1u);  // built from the prefab in memory
    EXPECT_EQ(manager->HoldCount(prefab), 2);

    lane->OnSceneUnLoad();  // as the level is left: its car goes back to the pool
    rt::Object::Destroy(lane->gameObject());
    Step();
    EXPECT_EQ(manager->HoldCount(prefab), 1);  // the pooled car's own
}
