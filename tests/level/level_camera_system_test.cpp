#include "level/level_camera_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "bus/bus_collision.h"
#include "bus/player_bus_entity.h"
#include "camera/camera_shake.h"
#include "camera/fire_ray_camera_to_bus.h"
#include "camera/level_camera_entity.h"
#include "data/save/game_data_system.h"
#include "level/level_world.h"
#include "platform/engine/game_object.h"
#include "platform/rendering/particle_system.h"
#include "platform/virtual_camera/virtual_camera.h"

namespace Game {
namespace {

class LevelCameraSystemTest : public test::LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        assets.Write(AssetPathUtility::GetEntityAssetPath("Camera/LevelCamera"),
                     R"({"name": "LevelCamera",
                         "components": [{"type": "LevelCameraEntity",
                           "fields": {"camera": "Camera", "followCamera": "Follow", "upCamera": "Up"}}],
                         "children": [{"name": "Camera",
                                       "components": [{"type": "Camera"}, {"type": "CameraShake"}]},
                                      {"name": "Follow", "components": [{"type": "VirtualCamera"}]},
                                      {"name": "Up", "active": false,
                                       "components": [{"type": "VirtualCamera"}]}]})");
        BuildLevel({{{"Ann"}, 100, 150}});
        Step();
        bus = LoadBus();
        cameraSystem = SystemBase::Create<LevelCameraSystem>();
    }

    PlayerBusEntity* bus = nullptr;
    LevelCameraSystem* cameraSystem = nullptr;
};

TEST_F(LevelCameraSystemTest, TheRigIsShownAimedAtTheBus) {
    rt::Task<void> load = cameraSystem->LoadAsync();
    Finish(load);

    LevelCameraEntity* camera = cameraSystem->CurrentCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->TargetBus(), bus);
    EXPECT_EQ(camera->FollowCamera()->Follow(), bus->transform());
    EXPECT_EQ(camera->FollowCamera()->LookAt(), bus->transform());
    EXPECT_TRUE(camera->ContainComponent(FireRayCameraToBus::UniqueId()));
}

// A crash clears the level camera once the level is marked lost: the follow camera stops chasing the
// wrecked bus where it is, and the overhead view that ends a won city stays off even on stage 5.
TEST_F(LevelCameraSystemTest, ACrashStopsTheCameraFollowingTheBus) {
    rt::Task<void> load = cameraSystem->LoadAsync();
    Finish(load);
    LevelCameraEntity* camera = cameraSystem->CurrentCamera();
    ASSERT_EQ(camera->FollowCamera()->Follow(), bus->transform());
    GameDataSystem* data = GameDataSystem::Get();
    while (data->CurrentStage() != 5) data->IncreaseStage();
    busSystem->WinOrLose = true;  // the crash must set it false before it clears the camera

    bus->AddComponent(std::make_shared<BusCollision>());  // what the bus's first contact attaches

    EXPECT_EQ(camera->FollowCamera()->Follow(), nullptr);
    EXPECT_EQ(camera->FollowCamera()->LookAt(), nullptr);
    EXPECT_TRUE(camera->FollowCamera()->gameObject()->activeSelf());
    EXPECT_FALSE(camera->UpCamera()->gameObject()->activeSelf());
}

// What the player sees of a crash: the puff bursts where the bus touched the car and the camera jolts.
TEST_F(LevelCameraSystemTest, ACrashPuffsAtTheContactAndJoltsTheCamera) {
    rt::Task<void> load = cameraSystem->LoadAsync();
    Finish(load);
    LevelCameraEntity* camera = cameraSystem->CurrentCamera();
    auto* shake = camera->Camera()->gameObject()->GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    rt::GameObject* puffObject = rt::GameObject::Create("CrashEffect", bus->transform());
    auto* puff = puffObject->AddComponent<rt::ParticleSystem>();
    puff->SetPlayOnAwake(false);
    puff->Stop(true, rt::ParticleSystemStopBehavior::StopEmittingAndClear);  // added enabled: it played at once
    bus->SetCrashEffect(puff);
    Step();
    ASSERT_FALSE(puff->isPlaying());

    bus->AddComponent(std::make_shared<BusCollision>());

    EXPECT_TRUE(shake->IsShaking());
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_EQ(puffObject->transform()->position(), bus->CollisionPos());
    EXPECT_EQ(busSystem->WinOrLose, false);  // the race ends as before
}

TEST_F(LevelCameraSystemTest, DisablingHidesTheRigAndForgetsIt) {
    rt::Task<void> load = cameraSystem->LoadAsync();
    Finish(load);
    LevelCameraEntity* camera = cameraSystem->CurrentCamera();

    cameraSystem->RemoveSelf();

    EXPECT_FALSE(camera->Available());
    EXPECT_EQ(cameraSystem->CurrentCamera(), nullptr);
}

}  // namespace
}  // namespace Game
