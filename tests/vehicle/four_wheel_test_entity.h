#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "vehicle/wheel.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_set.h"
#include "vehicle/wheel_suspension_setting.h"

namespace test {

// A box body (2 x 0.5 x 4 m, on the bus layer) with a wheel root at each bottom corner and a wheel
// model object per wheel beside it, built in code as a bus asset would lay it out. Wheels in the order
// front-left, front-right, rear-left, rear-right; forward is +z, left is -x.
class FourWheelTestEntity : public Game::WheelSetEntity {
public:
    static constexpr float kHalfWidth = 1;       // m
    static constexpr float kHalfHeight = 0.25f;  // m
    static constexpr float kHalfLength = 2;      // m
    // Wheel roots, in the body's frame (m).
    static constexpr std::array<rt::Vector3, 4> kWheelRoots = {{{-0.8f, -kHalfHeight, 1.6f},
                                                                {0.8f, -kHalfHeight, 1.6f},
                                                                {-0.8f, -kHalfHeight, -1.6f},
                                                                {0.8f, -kHalfHeight, -1.6f}}};

    // Spawns, builds and shows one at `position`. The setting must outlive the entity.
    static FourWheelTestEntity* Spawn(rt::Scene& scene, const rt::Vector3& position,
                                      const Game::WheelSuspensionSetting& setting, const Game::Wheel& wheel,
                                      float mass = 1000) {
        rt::GameObject* object = scene.CreateGameObject("FourWheel");
        object->SetLayer(rt::Layers::Bus);
        object->transform()->SetPosition(position);
        object->AddComponent<rt::BoxCollider>()->SetSize({2 * kHalfWidth, 2 * kHalfHeight, 2 * kHalfLength});
        auto* entity = object->AddComponent<FourWheelTestEntity>();
        entity->body = object->AddComponent<rt::Rigidbody>();
        entity->body->SetMass(mass);
        const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        for (std::size_t i = 0; i < kWheelRoots.size(); ++i) {
            rt::GameObject* root = scene.CreateGameObject(std::string(names[i]) + "Wheel");
            root->transform()->SetParent(object->transform(), false);
            root->transform()->SetLocalPosition(kWheelRoots[i]);
            auto* controller = root->AddComponent<Game::WheelController>();
            controller->SetParentRigidbody(entity->body);
            controller->SetWheel(wheel);
            controller->MutableSuspension().SetSuspensionSetting(&setting);
            entity->controllers[i] = controller;
            entity->allWheelControllers.push_back(controller);

            // Starts off where no spring would put it, so a model that is never moved shows.
            rt::GameObject* view = scene.CreateGameObject(std::string(names[i]) + "WheelView");
            view->transform()->SetParent(object->transform(), false);
            view->transform()->SetLocalPosition(kWheelRoots[i] + rt::Vector3{0, 5, 0});
            entity->views[i] = view->transform();
        }
        entity->OnInit(nullptr);
        entity->OnShow(nullptr);
        return entity;
    }

    rt::Rigidbody* Rigidbody() const override { return body; }
    Game::WheelController* FrontLeftWheelController() const override { return controllers[0]; }
    Game::WheelController* FrontRightWheelController() const override { return controllers[1]; }
    Game::WheelController* RearLeftWheelController() const override { return controllers[2]; }
    Game::WheelController* RearRightWheelController() const override { return controllers[3]; }
    rt::Transform* FrontLeftWheelView() const override { return views[0]; }
    rt::Transform* FrontRightWheelView() const override { return views[1]; }
    rt::Transform* RearLeftWheelView() const override { return views[2]; }
    rt::Transform* RearRightWheelView() const override { return views[3]; }
    const std::vector<Game::WheelController*>& AllWheelControllers() const override {
        return allWheelControllers;
    }

    Game::WheelController* Controller(std::size_t i) const { return controllers[i]; }
    rt::Transform* View(std::size_t i) const { return views[i]; }

private:
    rt::Rigidbody* body = nullptr;
    std::array<Game::WheelController*, 4> controllers{};
    std::array<rt::Transform*, 4> views{};
    std::vector<Game::WheelController*> allWheelControllers;
};

}  // namespace test
