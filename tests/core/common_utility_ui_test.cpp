/*
 * Checks the helpers that need cameras or UI components: turning a world point into a local point
 * on a UI rectangle, and changing the alpha of an image. The point is seen through the main camera
 * and then placed on the rectangle in front of the UI camera, so the tests build both cameras
 * first, except where the missing main camera is the case at hand.
 */
#include <gtest/gtest.h>

#include "camera/game_main_camera.h"
#include "camera/ui_camera.h"
#include "core/common_utility.h"
#include "core/extension_utility.h"
#include "core/game_logic_exception.h"
#include "platform/rendering/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"

namespace {

class WorldToRectangleTest : public test::TestWorld {
protected:
    // A rectangle 10 m in front of the UI camera, facing it.
    rt::RectTransform* MakeRect() {
        rt::GameObject* object = Spawn("Marker");
        object->transform()->SetPosition({0, 0, 10});
        return object->AddComponent<rt::RectTransform>();
    }
    void MakeCameras() {
        rt::GameObject* ui = Spawn("UICamera");
        ui->AddComponent<rt::Camera>();
        ui->AddComponent<Game::UICamera>();
        rt::GameObject* main = Spawn("MainCamera");
        // Stands 100 m to the side of the UI camera, so a result worked out with the wrong camera
        // would land far from the expected point.
        main->transform()->SetPosition({100, 0, 0});
        main->AddComponent<rt::Camera>();
        main->AddComponent<Game::GameMainCamera>();
    }
};

TEST_F(WorldToRectangleTest, WithoutAMainCameraItFailsNamingIt) {
    rt::RectTransform* rect = MakeRect();
    rt::Vector2 local;
    // Caught by hand because the message matters as well as the type. ADD_FAILURE is reached if
    // the call returns without throwing.
    try {
        Game::CommonUtility::WorldPointToLocalPointInRectangle(rect, {0, 0, 0}, local);
        ADD_FAILURE() << "no error";
    } catch (const Game::GameLogicException& e) {
        EXPECT_STREQ(e.what(), "场景中没有GameMainCamera");
    }
}

TEST_F(WorldToRectangleTest, PointsLandWhereTheMainCameraSeesThem) {
    MakeCameras();
    rt::RectTransform* rect = MakeRect();
    // Same lens on both cameras: a point 50 m ahead of the main camera lands on the 10 m plane at a
    // fifth of its offset from the main camera's axis.
    const struct {
        // The scale is the plane's distance over the point's depth, 10 / 50. For {90, 5, 50} the
        // offset from the axis is (-10, 5), which gives (-2, 1).
        rt::Vector3 world;
        rt::Vector2 local;
    } cases[] = {{{100, 0, 50}, {0, 0}}, {{105, 0, 50}, {1, 0}}, {{100, -10, 50}, {0, -2}}, {{90, 5, 50}, {-2, 1}}};
    for (const auto& c : cases) {
        // No row expects 99, so an output that was never written is noticed.
        rt::Vector2 local{99, 99};
        ASSERT_TRUE(Game::CommonUtility::WorldPointToLocalPointInRectangle(rect, c.world, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.world.x << "," << c.world.y;
    }
}

TEST_F(WorldToRectangleTest, SetAlphaKeepsTheColourAndReplacesTheAlpha) {
    auto* image = Spawn("Icon")->AddComponent<rt::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    Game::ExtensionUtility::SetAlpha(image, 0.25f);
    EXPECT_EQ(image->color(), (rt::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    // A null image is accepted and ignored.
    Game::ExtensionUtility::SetAlpha(nullptr, 0.5f);  // nothing
}

}  // namespace
