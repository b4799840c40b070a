#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "platform/input/pointer_event_data.h"
#include "platform/ui/font_files.h"
#include "platform/ui/text.h"
#include "settlement_world.h"
#include "support/offscreen_ui_stage.h"
#include "ui/forms/failed_settlement_form.h"
#include "ui/forms/victory_settlement_form.h"

namespace {

using test::Rgb;

struct ScreenSize {
    int width, height;
    int notch = 0;  // pixels of the top edge outside the safe area
};

// The settlement screens under the coin counter, drawn by the game's UI camera over the stage's
// blue sky and green box, at the phone sizes the game is judged at. Positions below are the prefabs'
// layout in reference units times the canvas scale (width / 1080).
class SettlementFormGlTest : public test::SettlementWorld, public testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        SettlementWorld::SetUp();
        std::string whyNot;
        if (!stage.Open(*engine, W(), H(), whyNot)) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        rt::Camera* uiCamera = Game::UICamera::Current()->Camera();
        if (Notch() > 0) rt::Screen::SetSafeArea({0, 0, float(W()), float(H() - Notch())});
        stage.Build([this](const std::string& name) { return Spawn(name); }, *uiCamera);
        uiCamera->SetFarClipPlane(1000);  // as in the game, so the burst's world ranges look as they do there
        rt::Text::SetDefaultFont(rt::FontFilePath(rt::FontFace::Display).string(),
                                 rt::FontCollectionIndex(rt::FontFace::Display));
        Game::PersistenceData data;
        data.coin = 1250;
        data.passLevel = 11;
        WriteSave(data);
        CreateSystems();
    }
    void TearDown() override {
        rt::Text::SetDefaultFont("");
        stage.Close();
        SettlementWorld::TearDown();
    }

    int W() const { return GetParam().width; }
    int H() const { return GetParam().height; }
    int Notch() const { return GetParam().notch; }
    // Screen pixels of `units` reference units.
    int U(float units) const { return static_cast<int>(units * static_cast<float>(W()) / 1080.0f); }

    void RenderAndRead(const std::string& name) {
        Step();
        stage.Read("settlement_" + name + "_" + std::to_string(W()) + "x" + std::to_string(H()) +
                   (Notch() > 0 ? "_notch" : ""));
    }
    // Pixels of the last frame in [x0, x1) x [y0, y1) (rows from the top) that `match`.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& match) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(H(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(W(), x1); ++x) n += match(stage.At(x, y)) ? 1 : 0;
        return n;
    }
    // White pixels where the count stands in its pill, 40 units in from the safe area's top right.
    int CounterWhite() const { return Count(W() - U(282), Notch() + U(70), W() - U(64), Notch() + U(140), White); }
    static bool White(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
    static std::function<bool(Rgb)> Near(int r, int g, int b) {
        return [=](Rgb c) { return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40; };
    }
    // Gold of the coin and the reward label.
    static bool Gold(Rgb c) { return c.r > 200 && c.g > 140 && c.g < 225 && c.b < 120; }

    // Shared by both screens: the counter on top, the dimmed scene, the panel's lines and its button.
    void CheckLayout(const std::string& name, std::function<bool(Rgb)> titleColour,
                     std::function<bool(Rgb)> buttonColour) {
        RenderAndRead(name);
        // The count "1250" in white at the top right, not dimmed by the screen's back below it.
        EXPECT_GT(CounterWhite(), U(40) * U(10)) << "counter";
        // The scene around the panel is dimmed, not hidden: the sky's blue at about half.
        const Rgb corner = stage.At(2, H() - 3);
        EXPECT_GT(corner.b, 100);
        EXPECT_LT(corner.b, 190);
        const int cx = W() / 2, panelTop = H() / 2 - U(520), panelBottom = H() / 2 + U(440);
        // "LEVEL 12" in ink, then the title in its colour, on the white panel.
        EXPECT_GT(Count(cx - U(380), panelTop + U(84), cx + U(380), panelTop + U(194), Near(30, 44, 60)), U(20) * U(20))
            << "level line";
        EXPECT_GT(Count(cx - U(400), panelTop + U(200), cx + U(400), panelTop + U(350), titleColour), U(40) * U(40))
            << "title";
        // The reward in gold right of its coin icon.
        EXPECT_GT(Count(cx + U(10), H() / 2 - U(125), cx + U(330), H() / 2 + U(25), Gold), U(30) * U(30)) << "reward";
        // The button's face and its white label.
        const int buttonTop = panelBottom - U(300), buttonBottom = panelBottom - U(110);
        EXPECT_GT(Count(cx - U(280), buttonTop, cx + U(280), buttonBottom, buttonColour), U(200) * U(60)) << "button";
        EXPECT_GT(Count(cx - U(200), buttonTop + U(30), cx + U(200), buttonBottom - U(30), White), U(30) * U(20))
            << "button label";
    }

    static void Click(Game::SettlementForm* form) {
        rt::PointerEventData finger;
        form->SettleButton()->HandleEvent(rt::EventTriggerType::PointerClick, &finger);
    }

    test::OffscreenUiStage stage;
};

TEST_P(SettlementFormGlTest, BothScreensLayOutUnderTheCoinCounter) {
    ASSERT_NE(Open<Game::CoinForm>(), nullptr);
    RenderAndRead("counter_alone");
    EXPECT_GT(CounterWhite(), U(40) * U(10)) << "counter";
    // Its coin at the pill's left end, below the notch.
    EXPECT_GT(Count(W() - U(370), Notch() + U(56), W() - U(260), Notch() + U(160), Gold), U(40) * U(40))
        << "counter's coin";
    if (Notch() > 0) {
        EXPECT_EQ(Count(0, 0, W(), Notch(), Gold), 0) << "inside the notch";
    }

    auto* victory = Open<Game::VictorySettlementForm>();
    ASSERT_NE(victory, nullptr);
    StepSeconds(0.5);  // the panel has popped in
    CheckLayout("victory", Near(92, 201, 46), Near(92, 201, 46));

    // Mid-burst the coins cross the sky between the panel and the counter, over the dimmed back.
    rt::Random::InitState(7);
    Click(victory);
    StepSeconds(0.5);
    RenderAndRead("victory_burst");
    EXPECT_GT(Count(0, Notch() + U(170), W(), H() / 2 - U(530), Gold), U(20) * U(20)) << "flying coins";
    StepSeconds(1.5);  // landed and closed

    auto* failed = Open<Game::FailedSettlementForm>();
    ASSERT_NE(failed, nullptr);
    StepSeconds(0.5);
    CheckLayout("failed", Near(255, 149, 36), Near(255, 149, 36));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, SettlementFormGlTest,
                         testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}, ScreenSize{540, 1170},
                                         ScreenSize{540, 1170, 44}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.notch > 0 ? "_notch" : "");
                         });

}  // namespace
