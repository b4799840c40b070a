/*
 * Checks how the main camera and the UI camera share the screen. Drawing directly, the UI camera
 * is an overlay on the main camera's stack; off screen, the main camera draws into a texture and
 * both are base cameras. The fixture builds the two objects, remembers their lenses and takes a
 * texture count that ExpectDirect compares against, so a texture left behind shows up. Where the
 * set-up itself is checked, the UI camera is made before the main one. The tests then move between
 * the two states by render size, size source, screen shape, disabling and duplicates.
 */
#include "camera/game_main_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "camera/ui_camera.h"
#include "platform/engine/screen.h"
#include "platform/rendering/render_pipeline.h"
#include "support/test_world.h"

namespace {

using Game::GameMainCamera;
using Game::UICamera;

// Holds the lens pointers and the texture baseline that ExpectDirect reads, so a test that calls
// it must have made both cameras with lenses first.
class GameMainCameraTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Uses the world's engine, so it comes after TestWorld::SetUp; TearDown goes the other way
        // round.
        rt::RenderPipeline::Install(*engine);
        // Exactly 9:16 (1920 * 0.5625 = 1080), so no test gets a narrowed viewport unless it
        // changes the screen itself.
        rt::Screen::SetSize(1080, 1920);
        // Counted after the pipeline is installed, so a texture that the pipeline holds by then
        // belongs to the baseline and not to the camera.
        texturesBefore = rt::RenderTexture::LiveCount();
    }
    void TearDown() override {
        rt::RenderPipeline::Uninstall();
        TestWorld::TearDown();
    }

    UICamera* MakeUICamera(const std::string& name = "UICamera", bool withLens = true) {
        rt::GameObject* object = Spawn(name);
        // The lens must be on the object before UICamera is added, because the component looks for
        // it while it is being enabled. Without a lens, uiLens keeps its earlier value.
        if (withLens) uiLens = object->AddComponent<rt::Camera>();
        return object->AddComponent<UICamera>();
    }
    // Each call with a lens overwrites mainLens, so a test that makes a second camera has to keep
    // the first lens and put it back before ExpectDirect.
    GameMainCamera* MakeMainCamera(const std::string& name = "MainCamera", bool withLens = true) {
        rt::GameObject* object = Spawn(name);
        if (withLens) mainLens = object->AddComponent<rt::Camera>();
        return object->AddComponent<GameMainCamera>();
    }

    // The direct set-up: the UI camera drawn as an overlay on the main camera's stack, no texture.
    void ExpectDirect(const GameMainCamera& main, const std::string& what) const {
        EXPECT_EQ(main.TargetRenderTexture(), nullptr) << what;
        EXPECT_EQ(mainLens->targetTexture(), nullptr) << what;
        EXPECT_EQ(rt::RenderTexture::LiveCount(), texturesBefore) << what;
        EXPECT_EQ(mainLens->data().renderType, rt::CameraRenderType::Base) << what;
        EXPECT_EQ(uiLens->data().renderType, rt::CameraRenderType::Overlay) << what;
        // An assert, since the next line reads element 0. It leaves this helper, not the test that
        // called it.
        ASSERT_EQ(mainLens->data().cameraStack.size(), 1u) << what;
        EXPECT_EQ(mainLens->data().cameraStack[0].Get(), uiLens) << what;
    }

    rt::Camera* uiLens = nullptr;
    rt::Camera* mainLens = nullptr;
    int texturesBefore = 0;  // other owners' textures alive at the start
};

TEST_F(GameMainCameraTest, EnablingRegistersBothCamerasAndRendersDirectly) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    EXPECT_EQ(UICamera::Current(), ui);
    EXPECT_EQ(ui->Camera(), uiLens);
    EXPECT_EQ(ui->CameraData(), &uiLens->data());
    EXPECT_EQ(GameMainCamera::Current(), main);
    EXPECT_EQ(main->Camera(), mainLens);
    EXPECT_EQ(main->CameraData(), &mainLens->data());
    ExpectDirect(*main, "at enable");
    // An error thrown while a component is enabled lands in hookErrors and does not fail the test
    // by itself, so it is checked here.
    EXPECT_TRUE(hookErrors.empty());
}

// Only the width decides, compared with 1080 and a tolerance of one pixel.
TEST_F(GameMainCameraTest, RenderSizeChoosesDirectOrOffScreenByWidth) {
    MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    struct Case {
        glm::ivec2 size;
        const char* textureName;  // null: direct
    };
    // One camera goes through the rows in order, so the order matters: the first three stay
    // direct, the fourth goes from direct to a texture, and the last two replace one texture by
    // another. Widths 1079 and 1081 are one pixel off 1080 and stay direct in spite of their odd
    // heights; 1082 is two off and gets a texture.
    const Case cases[] = {
        {{1080, 1920}, nullptr},
        {{1081, 100}, nullptr},
        {{1079, 3000}, nullptr},
        {{720, 1280}, "GameCameraTarget_(720, 1280)"},
        {{1082, 1924}, "GameCameraTarget_(1082, 1924)"},
        {{270, 480}, "GameCameraTarget_(270, 480)"},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
        main->ApplyRenderSize(c.size);
        if (c.textureName == nullptr) {
            ExpectDirect(*main, what);
            continue;
        }
        const rt::RenderTexture* texture = main->TargetRenderTexture();
        ASSERT_NE(texture, nullptr) << what;
        EXPECT_EQ(texture->name(), c.textureName);
        EXPECT_EQ(texture->width(), c.size.x);
        EXPECT_EQ(texture->height(), c.size.y);
        EXPECT_EQ(texture->depth(), 32);
        EXPECT_EQ(texture->format(), rt::RenderTextureFormat::Default);
        EXPECT_TRUE(texture->IsCreated()) << what;
        EXPECT_EQ(mainLens->targetTexture(), texture) << what;
        EXPECT_EQ(rt::RenderTexture::LiveCount(), texturesBefore + 1) << what;  // the previous one is gone
        EXPECT_EQ(mainLens->data().renderType, rt::CameraRenderType::Base) << what;
        // With the main camera drawing into a texture, the UI camera draws as a base camera of its
        // own, so it must also have left the stack.
        EXPECT_EQ(uiLens->data().renderType, rt::CameraRenderType::Base) << what;
        EXPECT_TRUE(mainLens->data().cameraStack.empty()) << what;
    }
    // The last row left a 270x480 texture in use, so this restores from the off-screen state and
    // the texture count must fall back to the baseline.
    main->RestoreRenderSize();
    ExpectDirect(*main, "restored");
}

// The size source (the quality system) decides at enable; without one the camera renders directly.
TEST_F(GameMainCameraTest, EnablingAppliesTheRenderSizeSourcesPreferredSize) {
    // Registers itself as the size source for as long as it lives. The destructor clears the
    // registration, so the camera class is not left with a pointer to a dead object.
    struct FixedSize : Game::IGameCameraRenderSizeSource {
        glm::ivec2 size;
        explicit FixedSize(glm::ivec2 s) : size(s) { GameMainCamera::SetRenderSizeSource(this); }
        ~FixedSize() override { GameMainCamera::SetRenderSizeSource(nullptr); }
        glm::ivec2 GameCameraPreferRenderingSize() const override { return size; }
    };
    MakeUICamera();
    // Declared outside the block because the camera outlives the source and is enabled once more
    // without one.
    GameMainCamera* main = nullptr;
    {
        FixedSize reduced({480, 853});
        main = MakeMainCamera();
        const rt::RenderTexture* texture = main->TargetRenderTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->name(), "GameCameraTarget_(480, 853)");
        EXPECT_EQ(uiLens->data().renderType, rt::CameraRenderType::Base);

        // The preferred size is applied on enabling, so the camera is switched off and on around
        // the change.
        main->SetEnabled(false);
        reduced.size = {1080, 1920};
        main->SetEnabled(true);
        ExpectDirect(*main, "full size from the source");
    }
    main->SetEnabled(false);
    main->SetEnabled(true);
    ExpectDirect(*main, "no source");
    EXPECT_TRUE(hookErrors.empty());
}

// On a screen wider than 9:16 the direct image is a centred 9:16 column; into a texture it is whole.
TEST_F(GameMainCameraTest, ViewportsFollowTheScreenShape) {
    rt::Screen::SetSize(1080, 1800);
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    // 1800 * 0.5625 = 1012.5 pixels of 1080 is 0.9375 of the width, and half of the remaining
    // 0.0625 is the left margin of 0.03125. These values are exact in binary, so the rectangles
    // can be compared with ==.
    const rt::Rect column{0.03125f, 0, 0.9375f, 1};
    const rt::Rect full{0, 0, 1, 1};
    EXPECT_EQ(uiLens->rect(), column);
    EXPECT_EQ(mainLens->rect(), column);

    // Width 720 means a texture, and the viewport then applies to that texture, which has no side
    // margins to leave out.
    main->ApplyRenderSize({720, 1200});
    EXPECT_EQ(mainLens->rect(), full);
    main->ApplyRenderSize({1080, 1800});
    EXPECT_EQ(mainLens->rect(), column);

    // Disabling the UI camera gives its lens the full viewport back and clears the current
    // instance.
    ui->SetEnabled(false);
    EXPECT_EQ(uiLens->rect(), full);
    EXPECT_EQ(UICamera::Current(), nullptr);
}

// Starts from the off-screen state, where disabling has most to undo. The texture must be
// released, the main lens becomes an overlay with an empty stack, and the UI lens stays a base
// camera so that something still draws to the screen.
TEST_F(GameMainCameraTest, DisablingHandsTheScreenToTheUICameraAndLeavesNoTexture) {
    MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    main->ApplyRenderSize({720, 1280});
    ASSERT_EQ(rt::RenderTexture::LiveCount(), texturesBefore + 1);

    main->SetEnabled(false);
    EXPECT_EQ(GameMainCamera::Current(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(mainLens->targetTexture(), nullptr);
    EXPECT_EQ(rt::RenderTexture::LiveCount(), texturesBefore);
    EXPECT_EQ(mainLens->data().renderType, rt::CameraRenderType::Overlay);
    EXPECT_TRUE(mainLens->data().cameraStack.empty());
    EXPECT_EQ(uiLens->data().renderType, rt::CameraRenderType::Base);

    main->SetEnabled(true);  // back again: current, direct
    EXPECT_EQ(GameMainCamera::Current(), main);
    // Direct because no size source is set; the 720x1280 applied before disabling is not
    // remembered.
    ExpectDirect(*main, "re-enabled");
}

// The errors reach the engine's enable step; the first instance stays current and keeps its set-up
// even when the rejected one is disabled later.
TEST_F(GameMainCameraTest, ASecondInstanceIsRejectedAndTheFirstStaysCurrent) {
    UICamera* ui = MakeUICamera();
    GameMainCamera* main = MakeMainCamera();
    // MakeMainCamera below overwrites mainLens, and the final check needs the first one.
    rt::Camera* firstMainLens = mainLens;

    GameMainCamera* second = MakeMainCamera("MainCamera2");
    UICamera* secondUi = MakeUICamera("UICamera2");
    // The errors come in the order of creation, main camera first, then UI camera.
    ASSERT_EQ(hookErrors.size(), 2u);
    EXPECT_EQ(hookErrors[0].message, "场景中只能存在一个主相机。冲突: MainCamera and MainCamera2");
    EXPECT_EQ(hookErrors[1].message, "只允许存在一个UICamera");
    EXPECT_EQ(GameMainCamera::Current(), main);
    EXPECT_EQ(UICamera::Current(), ui);

    // Destroying the duplicates disables them as well, which must not clear an instance they never
    // became. The Step lets the objects go before the current cameras are checked.
    rt::Object::Destroy(second->gameObject());
    rt::Object::Destroy(secondUi->gameObject());
    Step();
    EXPECT_EQ(GameMainCamera::Current(), main);
    EXPECT_EQ(UICamera::Current(), ui);
    // Both fixture pointers still refer to the lenses of the destroyed duplicates, so they are set
    // back to the surviving pair before ExpectDirect reads them.
    mainLens = firstMainLens;
    uiLens = ui->Camera();
    ExpectDirect(*main, "after the duplicates left");
}

// Registration comes before the search for the lens, so a failed search still leaves the component
// as the current main camera, with a null Camera().
TEST_F(GameMainCameraTest, AnObjectWithoutACameraFailsAfterRegistering) {
    GameMainCamera* main = MakeMainCamera("Lensless", false);
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_EQ(hookErrors[0].message, "主相机找不到camera Lensless");
    EXPECT_EQ(GameMainCamera::Current(), main);
    EXPECT_EQ(main->Camera(), nullptr);

    MakeUICamera("BareUI", false);
    ASSERT_EQ(hookErrors.size(), 2u);
    EXPECT_EQ(hookErrors[1].message, "UICamera无法找到相机BareUI");
}

}  // namespace
