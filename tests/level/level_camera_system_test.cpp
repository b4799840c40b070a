#include "level/level_camera_system.h"

#include <gtest/gtest.h>

#include "bus/player_bus_entity.h"
#include "camera/fire_ray_camera_to_bus.h"
#include "camera/level_camera_entity.h"
#include "level/level_world.h"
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
                         "children": [{"name": "Camera", "components": [{"type": "Camera"}]},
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
