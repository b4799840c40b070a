#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_boot.h"
#include "bus/bus_collision.h"
#include "bus/bus_engine.h"
#include "bus/bus_fix_on_route.h"
#include "bus/bus_light.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_speed_meter.h"
#include "bus/bus_stop.h"
#include "bus/bus_world.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "npc/car_element.h"
#include "npc/car_entity.h"
#include "npc/car_move.h"
#include "npc/npc_car_setting.h"
#include "platform/framework/assets/setting_asset_registry.h"
#include "platform/rendering/material.h"
#include "platform/scene_loader/scene_load_error.h"

namespace Game {
namespace {

using test::BusWorld;

TEST(PlayerBusSettingTest, AFileKeepsTheDefaultsOfWhatItLeavesOut) {
    PlayerBusSetting::RegisterSettingType();
    auto asset = rt::SettingAssetRegistry::Read(
        R"({"$type": "PlayerBusSetting", "engineParameter": {"maxForwardSpeed": 12, "autoForwardSpeed": 4},
            "busCollisionParameter": {}})",
        "Test/Bus.asset");
    const auto* setting = dynamic_cast<const PlayerBusSetting*>(asset.get());
    ASSERT_NE(setting, nullptr);
    const auto& engine = setting->EngineParameter();
    EXPECT_FLOAT_EQ(engine.MAXForwardSpeed(), 12);
    EXPECT_FLOAT_EQ(engine.AutoForwardSpeed(), 4);
    EXPECT_FLOAT_EQ(engine.EngineMaxForce(), 1000);
    EXPECT_FLOAT_EQ(engine.MAXBrakeForce(), 5000);
    EXPECT_FLOAT_EQ(engine.AutoForwardDistance(), 30);
    EXPECT_FLOAT_EQ(setting->BusCollisionParameter().CollisionForce(), 1000);
    // Engine push fades from full at rest to nothing at top speed; the brake the other way round.
    EXPECT_FLOAT_EQ(engine.EngineForceCurve().Evaluate(0), 1);
    EXPECT_FLOAT_EQ(engine.EngineForceCurve().Evaluate(1), 0);
    EXPECT_FLOAT_EQ(engine.BrakeForceCurve().Evaluate(0), 0);
    EXPECT_FLOAT_EQ(engine.BrakeForceCurve().Evaluate(1), 1);
}

class PlayerBusEntityTest : public BusWorld {
protected:
    // A bus asset naming every reference the bus has.
    static nlohmann::json FullPrefab() {
        return nlohmann::json::parse(R"({"name": "Bus01", "layer": 9, "components": [
        {"type": "BoxCollider", "fields": {"size": [2, 1, 6], "center": [0, 0.3, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 1000}},
        {"type": "Animator"}, {"type": "MeshRenderer"},
        {"type": "PlayerBusEntity", "fields": {"rigidbody": "#Rigidbody", "centerOfMassOffset": [0, -0.4, 0.2],
          "engineForcePoint": "Force", "playerBusSettingPath": "Entity/Bus/PlayerBusSetting.asset",
          "frontLeftWheelController": "FL", "frontRightWheelController": "FR",
          "rearLeftWheelController": "RL", "rearRightWheelController": "RR",
          "frontLeftWheelView": "FL", "frontRightWheelView": "FR", "rearLeftWheelView": "RL",
          "rearRightWheelView": "RR", "busAni": "#Animator", "fireRayPoint": "Force",
          "busMeshRenderer": "#MeshRenderer", "wheelColliders": ["Shape"]}}],
      "children": [
        {"name": "Force"},
        {"name": "FL", "components": [{"type": "WheelController", "fields": {"parentRigidbody": "#Rigidbody"}}]},
        {"name": "FR", "components": [{"type": "WheelController", "fields": {"parentRigidbody": "#Rigidbody"}}]},
        {"name": "RL", "components": [{"type": "WheelController", "fields": {"parentRigidbody": "#Rigidbody"}}]},
        {"name": "RR", "components": [{"type": "WheelController", "fields": {"parentRigidbody": "#Rigidbody"}}]},
        {"name": "Shape", "components": [{"type": "MeshCollider"}]}]})");
    }
    static nlohmann::json& BusFields(nlohmann::json& prefab) { return prefab["components"][4]["fields"]; }
};

// The bus asset's references resolve through the registered type, and a pooled instance shown for a
// second level is not initialised again, so the centre-of-mass offset is added once.
TEST_F(PlayerBusEntityTest, ThePrefabResolvesItsReferencesAndTheOffsetIsAddedOncePerInstance) {
    const std::string prefab = FullPrefab().dump();
    auto tree = rt::ObjectTreeAsset::Parse(prefab, "Test/Bus01.prefab");
    rt::GameObject* object = rt::Instantiate(*tree, scene);
    std::vector<WheelController*> wheels;
    object->GetComponentsInChildren(wheels);
    for (WheelController* wheel : wheels) {
        wheel->MutableSuspension().SetSuspensionSetting(&suspension);
        wheel->SetEnabled(false);
    }
    auto* entity = object->GetComponent<PlayerBusEntity>();
    ASSERT_NE(entity, nullptr);
    rt::Rigidbody* body = object->GetComponent<rt::Rigidbody>();
    EXPECT_EQ(entity->Rigidbody(), body);
    EXPECT_EQ(entity->PlayerBusSettingPath(), "Entity/Bus/PlayerBusSetting.asset");
    EXPECT_EQ(entity->BusAni(), object->GetComponent<rt::Animator>());
    EXPECT_EQ(entity->BusMeshRender(), object->GetComponent<rt::MeshRenderer>());
    EXPECT_EQ(entity->FireRayPoint(), object->transform()->Find("Force"));
    ASSERT_EQ(entity->WheelColliders().size(), 1u);

    // Initialised as the entity manager does it, in the frame the asset is instantiated.
    entity->OnInit(nullptr);
    for (int level = 0; level < 3; ++level) {
        entity->OnHide(false, nullptr);
        entity->OnShow(nullptr);
        StepPhysics(1);
    }
    // The box's own centre, 0.3 m up, plus the offset.
    test::ExpectNear(body->centerOfMass(), {0, -0.1f, 0.2f}, 1e-5f);

    auto wheelAt = [&](const char* name) {
        return object->transform()->Find(name)->gameObject()->GetComponent<WheelController>();
    };
    EXPECT_EQ(entity->FrontWheelControllers(), (std::vector{wheelAt("FL"), wheelAt("FR")}));
    EXPECT_EQ(entity->RearWheelController(), (std::vector{wheelAt("RL"), wheelAt("RR")}));
    EXPECT_EQ(entity->AllWheelControllers(),
              (std::vector{wheelAt("FL"), wheelAt("FR"), wheelAt("RL"), wheelAt("RR")}));
}

// The components use the body, the force point, the wheels and their views unchecked, so an asset
// without one is refused as it loads, naming the file, the object and the field; the references the
// components do without may be left out.
TEST_F(PlayerBusEntityTest, AnAssetWithoutARequiredReferenceIsRefusedNamingIt) {
    const char* required[] = {"rigidbody",
                              "engineForcePoint",
                              "frontLeftWheelController",
                              "frontRightWheelController",
                              "rearLeftWheelController",
                              "rearRightWheelController",
                              "frontLeftWheelView",
                              "frontRightWheelView",
                              "rearLeftWheelView",
                              "rearRightWheelView"};
    for (const char* field : required) {
        for (const bool asNull : {false, true}) {
            SCOPED_TRACE(std::string(field) + (asNull ? " null" : " left out"));
            nlohmann::json prefab = FullPrefab();
            if (asNull) {
                BusFields(prefab)[field] = nullptr;
            } else {
                BusFields(prefab).erase(field);
            }
            try {
                rt::ObjectTreeAsset::Parse(prefab.dump(), "Entity/Bus/Broken.prefab");
                ADD_FAILURE() << "loaded";
            } catch (const rt::SceneLoadError& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find("Entity/Bus/Broken.prefab: object 'Bus01' component PlayerBusEntity"),
                          std::string::npos)
                    << message;
                EXPECT_NE(message.find(std::string("field '") + field + "'"), std::string::npos) << message;
            }
        }
    }

    nlohmann::json optional = FullPrefab();
    for (const char* field : {"busAni", "fireRayPoint", "busMeshRenderer", "wheelColliders"})
        BusFields(optional).erase(field);
    auto tree = rt::ObjectTreeAsset::Parse(optional.dump(), "Entity/Bus/Lean.prefab");
    auto* entity = rt::Instantiate(*tree, scene)->GetComponent<PlayerBusEntity>();
    ASSERT_NE(entity, nullptr);
    EXPECT_NE(entity->EngineForcePoint(), nullptr);
    EXPECT_EQ(entity->BusAni(), nullptr);
    EXPECT_TRUE(entity->WheelColliders().empty());
}

// The bus asset names its tuning and its wheels' suspension by path; the bus loads what is still unset.
TEST_F(PlayerBusEntityTest, TheSettingsTheAssetNamesAreLoadedByPath) {
    WheelSuspensionSetting::RegisterSettingType();
    assets.Write("Assets/Game/Entity/Bus/Tuning.asset",
                 R"({"$type": "PlayerBusSetting", "engineParameter": {"maxForwardSpeed": 7}})");
    assets.Write("Assets/Game/Entity/Bus/Springs.asset",
                 R"({"$type": "WheelSuspensionSetting", "springMaxLength": 0.3})");
    const std::string prefab = R"({"name": "Bus01", "components": [{"type": "Rigidbody"},
        {"type": "PlayerBusEntity", "fields": {"rigidbody": "", "engineForcePoint": "",
          "playerBusSettingPath": "Entity/Bus/Tuning.asset",
          "frontLeftWheelController": "FL", "frontRightWheelController": "FR",
          "rearLeftWheelController": "RL", "rearRightWheelController": "RR",
          "frontLeftWheelView": "FL", "frontRightWheelView": "FR", "rearLeftWheelView": "RL",
          "rearRightWheelView": "RR"}}],
      "children": [
        {"name": "FL", "components": [{"type": "WheelController", "enabled": false,
          "fields": {"suspension": {"suspensionSettingPath": "Entity/Bus/Springs.asset"}}}]},
        {"name": "FR", "components": [{"type": "WheelController", "enabled": false,
          "fields": {"suspension": {"suspensionSettingPath": "Entity/Bus/Springs.asset"}}}]},
        {"name": "RL", "components": [{"type": "WheelController", "enabled": false,
          "fields": {"suspension": {"suspensionSettingPath": "Entity/Bus/Springs.asset"}}}]},
        {"name": "RR", "components": [{"type": "WheelController", "enabled": false}]}]})";
    auto tree = rt::ObjectTreeAsset::Parse(prefab, "Test/Bus01.prefab");
    auto* entity = rt::Instantiate(*tree, scene)->GetComponent<PlayerBusEntity>();
    entity->RearRightWheelController()->MutableSuspension().SetSuspensionSetting(&suspension);

    rt::Task<void> load = entity->LoadSettingAssetsAsync();
    for (int frame = 0; frame < 30 && !load.IsCompleted(); ++frame) Step();
    ASSERT_TRUE(load.IsCompleted());
    load.Result();
    ASSERT_NE(entity->PlayerBusSetting(), nullptr);
    EXPECT_FLOAT_EQ(entity->PlayerBusSetting()->EngineParameter().MAXForwardSpeed(), 7);
    for (WheelController* wheel : {entity->FrontLeftWheelController(), entity->FrontRightWheelController(),
                                   entity->RearLeftWheelController()}) {
        ASSERT_NE(wheel->Suspension().SuspensionSetting(), nullptr);
        EXPECT_FLOAT_EQ(wheel->Suspension().SpringMaxLength(), 0.3f);
    }
    EXPECT_EQ(entity->RearRightWheelController()->Suspension().SuspensionSetting(), &suspension);
}

// Two traffic lanes with one car each; the bus drives into the first lane's car.
class BusCrashTest : public BusWorld {
protected:
    struct Lane {
        CarElement* element = nullptr;
        CarEntity* car = nullptr;
        CarMove* move = nullptr;
    };

    Lane SpawnLane(const std::string& name, const rt::Vector3& carPosition) {
        Lane lane;
        lane.element = Spawn(name)->AddComponent<CarElement>();
        lane.element->SetNPCCarSetting(&carSetting);
        rt::GameObject* carObject = Spawn(name + "Car");
        carObject->SetLayer(rt::Layers::Car);
        carObject->transform()->SetPosition(carPosition);
        carObject->AddComponent<rt::BoxCollider>()->SetSize({2, 1, 4});
        carObject->AddComponent<rt::Rigidbody>()->SetIsKinematic(true);
        lane.car = carObject->AddComponent<CarEntity>();
        lane.car->OnInit(nullptr);
        lane.car->OnShow(nullptr);
        auto move = std::make_shared<CarMove>();
        move->CarElement = lane.element;
        move->NpcCarSetting = &carSetting;
        lane.move = move.get();
        lane.car->AddComponent(std::move(move));
        lane.element->AllCar.push_back(lane.car);
        return lane;
    }

    // A bus with its standing components, released and rolling at 8 m/s along +z at `x` towards a
    // lane's car.
    void DriveInto(bool touching, float x = 0) {
        SpawnBus({x, 0.5f, 10});
        Attach<BusPlayerControlInput>();
        Attach<BusSpeedMeter>();
        Attach<BusLight>();
        Attach<BusStop>();
        Attach<BusEngine>();
        if (touching) TouchDown(finger);
        StepPhysics(1);
        Body()->SetVelocity({0, 0, 8});
        events->Subscribe(OnPlayerReachFinishLineEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &BusCrashTest::OnFinish));
    }

    void OnFinish(void* sender, rt::GameEventArgs& e) {
        finishes.push_back({sender, static_cast<OnPlayerReachFinishLineEventArgs&>(e).PlayerBusEntity(),
                            busSystem->WinOrLose});
    }

    struct Finish {
        void* sender;
        PlayerBusEntity* bus;
        bool winOrLose;
    };
    std::vector<Finish> finishes;
    NPCCarSetting carSetting;  // collisionForce 10000
    rt::PointerEventData finger;
};

TEST_F(BusCrashTest, TheFirstContactEndsTheLevelAsLostAndOnlyTheHitCarsLaneFreezes) {
    const Lane hit = SpawnLane("LaneA", {0, 0.5f, 16});
    const Lane other = SpawnLane("LaneB", {20, 0.5f, 16});
    busSystem->WinOrLose = true;
    DriveInto(false);

    StepPhysics(60);

    ASSERT_TRUE(hookErrors.empty()) << hookErrors.front().message;
    EXPECT_TRUE(bus->IsCollision());
    EXPECT_EQ(bus->CarEntity(), hit.car);
    EXPECT_GT(bus->CollisionPos().z, 12);  // on the car's rear face, about z = 14
    EXPECT_LT(bus->CollisionPos().z, 15);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].bus, bus);
    EXPECT_FALSE(finishes[0].winOrLose);
    EXPECT_NE(finishes[0].sender, nullptr);

    // The bus is left without any component; its ray wheels stop and its solid wheels take over.
    for (int id : {BusPlayerControlInput::UniqueId(), BusSpeedMeter::UniqueId(), BusLight::UniqueId(),
                   BusStop::UniqueId(), BusEngine::UniqueId(), BusCollision::UniqueId()}) {
        EXPECT_FALSE(bus->ContainComponent(id)) << id;
    }
    for (WheelController* wheel : bus->AllWheelControllers()) EXPECT_FALSE(wheel->enabled());
    for (const auto& shape : bus->WheelColliders()) EXPECT_TRUE(shape->enabled());

    EXPECT_TRUE(hit.element->IsCollision);
    EXPECT_FALSE(hit.car->ContainComponent(CarMove::UniqueId()));
    EXPECT_FALSE(other.element->IsCollision);
    EXPECT_TRUE(other.car->ContainComponent(CarMove::UniqueId()));
    EXPECT_FALSE(hit.car->Rigidbody()->isKinematic());
    EXPECT_TRUE(other.car->Rigidbody()->isKinematic());
}

TEST_F(BusCrashTest, ASecondContactInTheSameShowingIsIgnoredAndTheNextShowingHandlesOneAgain) {
    const Lane first = SpawnLane("LaneA", {0, 0.5f, 16});
    DriveInto(false);
    StepPhysics(30);
    ASSERT_EQ(finishes.size(), 1u);
    ASSERT_EQ(bus->CarEntity(), first.car);
    const rt::Vector3 firstPos = bus->CollisionPos();

    // Another car dropped onto the bus's path: touching it changes nothing.
    const Lane second = SpawnLane("LaneB", bus->transform()->position() + rt::Vector3{0, 0, 5});
    second.car->Rigidbody()->SetIsKinematic(false);
    second.car->Rigidbody()->SetVelocity({0, 0, -10});
    StepPhysics(30);
    EXPECT_EQ(finishes.size(), 1u);
    EXPECT_EQ(bus->CarEntity(), first.car);
    EXPECT_EQ(bus->CollisionPos(), firstPos);
    EXPECT_FALSE(second.element->IsCollision);

    // Shown again for the next level: solid wheels off, and the next crash counts.
    bus->OnHide(false, nullptr);
    bus->OnShow(nullptr);
    EXPECT_FALSE(bus->IsCollision());
    for (const auto& shape : bus->WheelColliders()) EXPECT_FALSE(shape->enabled());
    const Lane third = SpawnLane("LaneC", bus->transform()->position() + rt::Vector3{0, 0, -6});
    third.car->Rigidbody()->SetIsKinematic(false);
    third.car->Rigidbody()->SetVelocity({0, 0, 10});
    StepPhysics(30);
    EXPECT_EQ(finishes.size(), 2u);
    EXPECT_EQ(bus->CarEntity(), third.car);
}

struct PushCase {
    const char* label;
    float x;        // where across the world the crash happens (m)
    bool laneGone;  // the hit car's lane was destroyed before the crash
};

class BusCrashPushTest : public BusCrashTest, public ::testing::WithParamInterface<PushCase> {
protected:
    static constexpr float kCarMass = 500;  // kg; the bus has 1,000
};

// The crash throws the car with the contact point's world position times the bus setting's force and
// pushes the bus with the same vector times the hit lane's force, so the same crash elsewhere pushes
// otherwise. A car whose lane went first has no lane to freeze and gives the bus no push.
TEST_P(BusCrashPushTest, TheContactPointScaledByEachSidesForcePushesTheOther) {
    const PushCase& c = GetParam();
    const Lane hit = SpawnLane("LaneA", {c.x, 0.5f, 16});
    rt::Rigidbody* carBody = hit.car->Rigidbody();
    carBody->SetMass(kCarMass);
    carBody->SetUseGravity(false);
    if (c.laneGone) {
        rt::Object::Destroy(hit.element->gameObject());
        StepPhysics(1);
        ASSERT_EQ(hit.move->CarElement.Get(), nullptr);
    }
    DriveInto(false, c.x);
    for (int step = 0; step < 60 && !bus->IsCollision(); ++step) StepPhysics(1);
    ASSERT_TRUE(bus->IsCollision());
    ASSERT_TRUE(hookErrors.empty()) << hookErrors.front().message;
    const rt::Vector3 contact = bus->CollisionPos();
    EXPECT_NEAR(contact.x, c.x, 1.5f);
    EXPECT_EQ(Body()->velocity(), rt::Vec3::zero);
    EXPECT_EQ(hit.car->ContainComponent(CarMove::UniqueId()), c.laneGone);  // frozen with its lane

    // Moved clear of the bus, the car and the bus feel only the pushes in the next step.
    rt::Transform* carTransform = hit.car->CachedTransform();
    carTransform->SetPosition(carTransform->position() + rt::Vector3{0, 0, 50});
    const rt::Vector3 carBefore = carBody->velocity();
    StepPhysics(1);
    const float dt = FixedStep();
    const rt::Vector3 carPush = contact * (setting.BusCollisionParameter().CollisionForce() / kCarMass * dt);
    const rt::Vector3 busPush =
        c.laneGone ? rt::Vec3::zero : contact * (carSetting.CollisionForce() / Body()->mass() * dt);
    test::ExpectNear(carBody->velocity() - carBefore, carPush, 0.02f * glm::length(carPush) + 1e-3f);
    test::ExpectNear(Body()->velocity(), busPush, 0.02f * glm::length(busPush) + 1e-3f);
    ASSERT_EQ(finishes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Crashes, BusCrashPushTest,
                         ::testing::Values(PushCase{"OnTheAxis", 0, false},
                                           PushCase{"FortyMetresAcross", 40, false},
                                           PushCase{"LaneGoneFirst", 40, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The shipped bus, crashed on a road with the game's layer matrix: its body meets traffic cars only, so
// after the crash it rests on the solid wheel shapes that take over from the ray wheels.
TEST_F(BusCrashTest, AfterACrashTheShippedBusRestsOnTheRoadOnItsSolidWheels) {
    App::ApplyGameLayerCollisions();
    GroundSlab(rt::Layers::Ground);
    std::ifstream file(std::string(BUSGAME_BUS_PREFAB), std::ios::binary);
    ASSERT_TRUE(file) << BUSGAME_BUS_PREFAB;
    std::stringstream text;
    text << file.rdbuf();
    auto tree = rt::ObjectTreeAsset::Parse(text.str(), "Entity/Bus/Bus01.prefab");
    rt::GameObject* object = rt::Instantiate(*tree, scene);
    object->transform()->SetPosition({0, 0.6f, 0});
    bus = object->GetComponent<PlayerBusEntity>();
    ASSERT_NE(bus, nullptr);
    for (WheelController* wheel : bus->AllWheelControllers()) {
        wheel->MutableSuspension().SetSuspensionSetting(&suspension);
        wheel->SetEnabled(false);
    }
    bus->SetPlayerBusSetting(&setting);
    bus->OnInit(nullptr);
    bus->OnShow(nullptr);
    Body()->SetIsKinematic(false);  // released, as the first touch does
    ASSERT_FALSE(bus->WheelColliders().empty());

    Attach<BusCollision>();
    StepPhysics(150);

    ASSERT_TRUE(hookErrors.empty()) << hookErrors.front().message;
    for (const auto& shape : bus->WheelColliders()) EXPECT_TRUE(shape->enabled());
    // The wheel shapes are 0.5 m in radius about the object's height.
    EXPECT_NEAR(object->transform()->position().y, 0.5f, 0.05f);
    StepPhysics(100);
    EXPECT_NEAR(object->transform()->position().y, 0.5f, 0.05f);
}

// The hit car is thrown into a tumble: it leaves the crash spinning at its body's angular speed cap
// (7 rad/s) about a random axis, and keeps turning while it flies off, so it reads as a tumble rather
// than a nudge.
TEST_F(BusCrashTest, TheHitCarTumblesAtTheSpinCap) {
    const Lane hit = SpawnLane("LaneA", {0, 0.5f, 16});
    rt::Rigidbody* carBody = hit.car->Rigidbody();
    carBody->SetUseGravity(false);  // as the shipped cars
    DriveInto(false);
    for (int step = 0; step < 60 && !bus->IsCollision(); ++step) StepPhysics(1);
    ASSERT_TRUE(bus->IsCollision());
    EXPECT_NEAR(glm::length(carBody->angularVelocity()), carBody->maxAngularVelocity(), 1e-3f);

    const rt::Quaternion start = hit.car->CachedTransform()->rotation();
    StepPhysics(25);  // half a second
    const float turned = glm::angle(glm::inverse(start) * hit.car->CachedTransform()->rotation());
    EXPECT_GT(turned, 2.5f) << "rad in 0.5 s";
}

// The light component goes with the crash, so the emission keeps the colour of the crash's moment.
class BusCrashLightTest : public BusCrashTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BusCrashLightTest, TheBrakeLightKeepsTheColourItHadWhenTheBusCrashed) {
    const bool touching = GetParam();
    SpawnLane("LaneA", {0, 0.5f, 16});
    DriveInto(touching);
    StepPhysics(60);
    ASSERT_EQ(finishes.size(), 1u);
    const rt::Color expected = touching ? rt::Color{0, 0, 0, 1} : rt::Color{1, 0, 0, 1};
    EXPECT_EQ(bus->BusMeshRender()->material()->GetColor("_EmissionColor"), expected);
}

INSTANTIATE_TEST_SUITE_P(Touching, BusCrashLightTest, ::testing::Bool());

}  // namespace
}  // namespace Game
