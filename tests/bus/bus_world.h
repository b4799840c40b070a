#pragma once

#include <array>
#include <memory>
#include <string>

#include "bus/bus_component_types.h"
#include "bus/player_bus_entity.h"
#include "bus/player_bus_setting.h"
#include "core/events/on_player_touch_down_event_args.h"
#include "core/events/on_player_touch_up_event_args.h"
#include "core/framework.h"
#include "core/system_entry.h"
#include "data/resources/resource_world.h"
#include "level/bus_route.h"
#include "level/bus_route_finder.h"
#include "level/level_bus_system.h"
#include "level/level_component_types.h"
#include "level/scene_manager.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/framework/event_manager.h"
#include "platform/input/pointer_event_data.h"
#include "platform/physics/physics_test_world.h"
#include "platform/rendering/animator.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "vehicle/vehicle_component_types.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_suspension_setting.h"

namespace test {

// Runs an entity logic's per-frame update from the frame's Update phase, standing in for the entity
// manager (which is not booted here).
class EntityDriver : public rt::Component {
public:
    Game::GameEntityLogic* logic = nullptr;

protected:
    void Update() override {
        if (logic != nullptr) logic->OnUpdate(rt::Time::deltaTime(), rt::Time::unscaledDeltaTime());
    }
};

// A level in miniature: the application root with its resource manager (on a scratch asset store),
// event manager and system registry, the level
// bus system, a straight route along +z (x = 0, from z = 0 to z = 200) with one stop whose pick-up
// point is at z = 100 and drop-off point at z = 150 (both at the bus's centre height, 0.5 m), and a bus built
// in code as the bus asset lays it out: a 2 x 1 x 6 m box of 1,000 kg on the bus layer, wheel roots at its
// bottom corners (disabled, as before a level places the bus), an engine force point at its origin, an
// animator, a body renderer and two solid wheel shapes. Gravity is off for the body so velocities set in a
// step are read back unchanged. Frames are one physics step long.
class BusWorld : public PhysicsTestWorld {
protected:
    static constexpr float kPickUpZ = 100;  // m along the route
    static constexpr float kDropOffZ = 150;

    void SetUp() override {
        PhysicsTestWorld::SetUp();
        rt::RegisterRuntimeComponentTypes();
        Game::RegisterLevelComponentTypes();
        Game::RegisterBusComponentTypes();
        Game::RegisterVehicleComponentTypes();
        rt::GameObject* spine = Spawn("Framework");
        spine->AddComponent<rt::ResourceManager>()->SetAssetRoot(assets.root());
        events = spine->AddComponent<rt::EventManager>();
        spine->AddComponent<Game::SystemEntry>();
        spine->AddComponent<Game::Framework>();
        StepPhysics(1);  // the root resolves its handles and hooks its passes
        busSystem = Game::LevelBusSystem::Create<Game::LevelBusSystem>();
    }

    // The level scene with the route; SceneManager::Current() from here on.
    Game::BusRoute* SpawnRoute() {
        const std::string level = R"({"name": "Level",
          "components": [{"type": "SceneManager", "fields": {"busRoutes": ["Route"]}}],
          "children": [
            {"name": "Route", "components": [
              {"type": "Spline", "fields": {"type": 1,
                 "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 200]}]}},
              {"type": "SplineMesh", "fields": {"spline": "Route"}},
              {"type": "MeshRenderer"},
              {"type": "BusRoute", "fields": {"splineComputer": "Route", "pathGenerator": "Route",
                 "targetList": ["Stop"], "path": "Route"}}]},
            {"name": "Stop",
             "components": [{"type": "BusTarget", "fields": {"BusStopTarget": "Stop/Pick",
                "BusEndStopPoine": "Stop/Drop", "NpcName": ["Nobody"],
                "Sign_1_Animator": "Stop/Pick", "Sign_2_Animator": "Stop/Drop"}}],
             "children": [
               {"name": "Pick", "transform": {"position": [0, 0.5, 100]}, "components": [
                 {"type": "Animator", "fields": {"clips": [{"name": "sign1", "kind": "pop", "parameter": "Show"}]}}]},
               {"name": "Drop", "transform": {"position": [0, 0.5, 150]}, "components": [
                 {"type": "Animator", "fields": {"clips": [{"name": "sign2", "kind": "pop", "parameter": "Show"}]}}]}
             ]}
          ]})";
        auto tree = rt::ObjectTreeAsset::Parse(level, "Test/Level.prefab");
        rt::GameObject* root = rt::Instantiate(*tree, scene);
        route = root->transform()->Find("Route")->gameObject()->GetComponent<Game::BusRoute>();
        return route;
    }

    // The bus at `position` facing +z, initialised and shown, driven every frame.
    Game::PlayerBusEntity* SpawnBus(const rt::Vector3& position = {0, 0.5f, 10}) {
        rt::GameObject* object = Spawn("Bus");
        object->SetLayer(rt::Layers::Bus);
        object->transform()->SetPosition(position);
        object->AddComponent<rt::BoxCollider>()->SetSize({2, 1, 6});
        bus = object->AddComponent<Game::PlayerBusEntity>();
        rt::Rigidbody* body = object->AddComponent<rt::Rigidbody>();
        body->SetMass(1000);
        body->SetUseGravity(false);
        bus->SetRigidbody(body);

        const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        const std::array<rt::Vector3, 4> roots = {
            {{-0.8f, -0.5f, 2.4f}, {0.8f, -0.5f, 2.4f}, {-0.8f, -0.5f, -2.4f}, {0.8f, -0.5f, -2.4f}}};
        std::array<Game::WheelController*, 4> wheels{};
        std::array<rt::Transform*, 4> views{};
        for (std::size_t i = 0; i < roots.size(); ++i) {
            rt::GameObject* root = Child(object, std::string(names[i]) + "Wheel", roots[i]);
            wheels[i] = root->AddComponent<Game::WheelController>();
            wheels[i]->SetParentRigidbody(body);
            wheels[i]->MutableSuspension().SetSuspensionSetting(&suspension);
            wheels[i]->SetEnabled(false);
            views[i] = Child(object, std::string(names[i]) + "View", roots[i])->transform();
        }
        bus->SetWheelControllers(wheels[0], wheels[1], wheels[2], wheels[3]);
        bus->SetWheelViews(views[0], views[1], views[2], views[3]);
        bus->SetEngineForcePoint(Child(object, "EngineForcePoint", {0, 0, 0})->transform());
        bus->SetBusAni(object->AddComponent<rt::Animator>());
        auto* renderer = object->AddComponent<rt::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<rt::Material>());
        bus->SetBusMeshRenderer(renderer);
        for (float x : {-0.8f, 0.8f}) {
            auto* collider = Child(object, "WheelShape", {x, -0.5f, 0})->AddComponent<rt::MeshCollider>();
            collider->SetMesh({{0, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.2f}},
                              {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3});
            bus->AddWheelCollider(collider);
        }
        bus->SetPlayerBusSetting(&setting);
        bus->OnInit(nullptr);
        bus->OnShow(nullptr);
        Spawn("BusDriver")->AddComponent<EntityDriver>()->logic = bus;
        return bus;
    }

    // The bus's next per-frame update registers it for the physics step; this one does so now.
    void Register() { bus->OnUpdate(0, 0); }

    template <class T>
    T* Attach() {
        auto component = std::make_shared<T>();
        T* raw = component.get();
        bus->AddComponent(std::move(component));
        return raw;
    }
    template <class T>
    T* Find() const {
        return bus->GetComponent<T>(T::UniqueId());
    }

    // Queues a finger's press or release; it reaches the bus at the next frame's dispatch.
    void TouchDown(rt::PointerEventData& finger) {
        events->Fire(nullptr, Game::OnPlayerTouchDownEventArgs::Create(&finger, {1080, 600}));
    }
    void TouchUp(rt::PointerEventData& finger) {
        events->Fire(nullptr, Game::OnPlayerTouchUpEventArgs::Create(&finger, {1080, 600}));
    }

    rt::Rigidbody* Body() const { return bus->Rigidbody(); }

    rt::GameObject* Child(rt::GameObject* parent, const std::string& name, const rt::Vector3& localPosition) {
        rt::GameObject* child = Spawn(name);
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->SetLocalPosition(localPosition);
        return child;
    }

    AssetFolder assets;
    Game::PlayerBusSetting setting;  // a new record's defaults
    Game::WheelSuspensionSetting suspension;
    rt::EventManager* events = nullptr;
    Game::LevelBusSystem* busSystem = nullptr;
    Game::BusRoute* route = nullptr;
    Game::PlayerBusEntity* bus = nullptr;
};

}  // namespace test
