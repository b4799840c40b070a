/*
 * Draws UI through the game's camera into an off-screen picture and checks the colours of single
 * pixels. The fixture opens the stage, builds the scene and only then creates the UI system; each
 * test then loads its asset, steps until loading completes, changes the UI and calls RenderAndRead
 * before sampling. The samples belong to the last picture read, so each change needs another
 * RenderAndRead before it can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui_toolkit.h"
#include "support/offscreen_ui_stage.h"
#include "ui/forms/black_form.h"
#include "ui/ui_utility.h"
#include "ui/ui_world.h"

namespace {

// One eighth of 1080 x 1920 on both axes, which keeps the 9:16 shape while leaving few pixels to
// draw.
constexpr int kWidth = 135;
constexpr int kHeight = 240;

using test::Rgb;

// Forms over the game's camera set-up, drawn by the game's UI camera (see OffscreenUiStage).
class FormsGlTest : public test::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        std::string whyNot;
        // The skip returns from SetUp at once, so neither the scene nor the UI system is created;
        // TearDown still runs and closes the stage.
        if (!stage.Open(*engine, kWidth, kHeight, whyNot)) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        stage.Build([this](const std::string& name) { return Spawn(name); }, *Game::UICamera::Current()->Camera());
        Game::SystemBase::Create<Game::UISystem>();
    }
    void TearDown() override {
        stage.Close();
        UiWorld::TearDown();
    }

    void RenderAndRead(const std::string& name) {
        Step();
        stage.Read("forms_" + name);
    }
    Rgb At(int x, int y) const { return stage.At(x, y); }

    test::OffscreenUiStage stage;
};

TEST_F(FormsGlTest, TheBlackMaskCoversTheWholeScreen) {
    CopyGameAsset("Assets/Game/UI/Form/BlackForm.prefab");
    rt::Task<Game::BlackForm*> opening = Game::UIUtility::OpenFormAsync<Game::BlackForm>(Game::BlackForm::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return opening.IsCompleted(); }));
    // The four corners and the centre; the last column and row are size - 1, here 134 and 239.
    const int points[][2] = {{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}};

    RenderAndRead("mask_hidden");  // opened clear: the scene shows
    EXPECT_GT(At(kWidth / 2, kHeight / 2).g, 200);
    EXPECT_GT(At(0, 0).b, 200);

    Game::UIUtility::ShowBlackMask(0);
    RenderAndRead("mask_shown");
    for (const auto& p : points) {
        Rgb c = At(p[0], p[1]);
        // The limit is on the sum of the channels: 2 + 2 + 1 passes, 2 + 2 + 2 does not.
        EXPECT_LT(c.r + c.g + c.b, 6) << p[0] << "," << p[1];
    }
}

TEST_F(FormsGlTest, GrayMaterialDrawsTheTexelsLuma) {
    CopyGameAsset("Assets/Game/Shader/UIGray.mat");
    rt::Task<void> loading = Game::UIUtility::LoadGrayMaterialAsync();
    ASSERT_TRUE(StepUntil([&] { return loading.IsCompleted(); }));
    rt::GameObject* object = Spawn("Canvas");
    object->AddComponent<rt::RectTransform>();
    object->AddComponent<rt::CanvasScaler>();
    auto* canvas = object->AddComponent<rt::Canvas>();
    canvas->SetWorldCamera(Game::UICamera::Current()->Camera());
    rt::GameObject* iconObject = rt::GameObject::Create("Icon", object->transform());
    auto* rect = iconObject->AddComponent<rt::RectTransform>();
    rect->SetSizeDelta({1080, 1920});
    auto* icon = iconObject->AddComponent<rt::Image>();
    auto sprite = std::make_shared<rt::Sprite>();
    sprite->texture = std::make_shared<rt::Texture2D>(2, 2, "red");
    for (std::size_t i = 0; i < 4; ++i) {
        auto& px = sprite->texture->mutablePixels();
        // Four bytes a texel, opaque red: i = 3 fills bytes 12 to 15.
        px[i * 4] = 255, px[i * 4 + 1] = 0, px[i * 4 + 2] = 0, px[i * 4 + 3] = 255;
    }
    sprite->texture->MarkChanged();
    sprite->rect = {0, 0, 2, 2};
    icon->SetSprite(sprite);

    RenderAndRead("red");
    EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 230);
    EXPECT_LT(At(kWidth / 2, kHeight / 2).g, 25);
    Game::UIUtility::SetGray(icon, true);
    RenderAndRead("gray");
    const Rgb gray = At(kWidth / 2, kHeight / 2);
    // 0.299 * 255 is about 76, so 64 to 88 passes.
    EXPECT_NEAR(gray.r, 76, 12);  // 0.299 of full red
    EXPECT_EQ(gray.r, gray.g);
    EXPECT_EQ(gray.g, gray.b);
    Game::UIUtility::SetGray(icon, false);
    RenderAndRead("red_again");
    EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 230);
}

}  // namespace
