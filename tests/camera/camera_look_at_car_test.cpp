/*
 * Checks that a look-at component added to a shown camera entity turns that entity's camera
 * towards a target on update, and that the camera keeps its direction once the target is
 * destroyed.
 */
#include "camera/camera_look_at_car.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/test_world.h"

namespace {

class CameraLookAtCarTest : public test::TestWorld {};

TEST_F(CameraLookAtCarTest, TurnsTheEntitysCameraToTheTargetWithWorldUp) {
    auto* entity = Spawn("CameraEntity")->AddComponent<Game::CameraEntity>();
    rt::GameObject* lens = Spawn("Lens");
    lens->transform()->SetPosition({0, 5, 0});
    entity->SetCamera(lens->AddComponent<rt::Camera>());
    entity->OnInit(nullptr);
    entity->OnShow(nullptr);
    rt::Transform* car = Spawn("Car")->transform();
    // Level with the lens, so the offset is (10, 0, 0): forward normalises to (1, 0, 0) and up
    // stays (0, 1, 0).
    car->SetPosition({10, 5, 0});

    entity->AddComponent(std::make_shared<Game::CameraLookAtCar>(car));
    entity->OnUpdate(0.02f, 0.02f);
    const rt::Vector3 forward = lens->transform()->forward();
    EXPECT_NEAR(forward.x, 1, 1e-5f);
    EXPECT_NEAR(lens->transform()->up().y, 1, 1e-5f);

    // The component stays attached to the entity, so the next OnUpdate has to cope with a target
    // that is gone.
    rt::Object::Destroy(car->gameObject());
    Step();
    entity->OnUpdate(0.02f, 0.02f);  // a destroyed target leaves the camera as it was
    EXPECT_NEAR(lens->transform()->forward().x, 1, 1e-5f);
}

}  // namespace
