/*
 * Draws the home, loading, tooltip and rating forms off screen at three phone sizes and judges the
 * resulting pixels. The fixture first reads the scene with no form open into `bare`; a test then
 * opens a form, renders it and samples the picture through the stage. Component rectangles are
 * projected by the UI camera into pixel rectangles, whose colours are classified at the centre or
 * as a share of the area. Samples come from the last Render, so a change to a form needs another
 * one before it can be seen. Without a GL context the tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "home_form_world.h"
#include "platform/ui/event_kind.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_files.h"
#include "platform/ui/text.h"
#include "support/offscreen_ui_stage.h"
#include "ui/forms/app_score_form.h"
#include "ui/forms/home_form.h"
#include "ui/forms/loading_form.h"
#include "ui/forms/tool_tip_box_form.h"

namespace {

using test::Rgb;

struct ScreenSize {
    int width, height;
};

// Pixels of the screen, rows from the top; the end is exclusive.
struct PixelRect {
    int x0, y0, x1, y1;
};

bool IsWhite(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool IsYellow(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }
// Green has to lead both other channels by more than 40, so white and grey fail although their
// green is high too.
bool IsGreen(Rgb c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }
bool IsGrey(Rgb c) { return c.r > 140 && c.b > 140 && std::abs(c.r - c.b) < 50 && std::abs(c.r - c.g) < 50; }
bool IsDark(Rgb c) { return c.r + c.g + c.b < 200; }  // ink and night; the bare scene is pure blue or green
// Looser than IsYellow in green and blue: (220, 130, 130) is gold but not yellow. White fails
// because its red does not lead its blue.
bool IsGold(Rgb c) { return c.r > 200 && c.g > 120 && c.r > c.b + 80; }
// The upper limit on red keeps white out, and the lead of blue over red keeps neutral grey out.
bool IsSlate(Rgb c) { return c.r > 80 && c.r < 160 && c.b > c.r + 15; }  // the quiet grey-blue of secondary labels

// My forms over the game's camera set-up (see OffscreenUiStage) at phone sizes, with the display font.
class HomeFormGlTest : public test::HomeFormWorld, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        HomeFormWorld::SetUp();
        std::string whyNot;
        // GTEST_SKIP returns from SetUp, so the stage is not built and the test body does not run;
        // TearDown still does.
        if (!stage.Open(*engine, GetParam().width, GetParam().height, whyNot))
            GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        stage.Build([this](const std::string& name) { return Spawn(name); }, *Game::UICamera::Current()->Camera());
        rt::Text::SetDefaultFont(rt::FontFilePath(rt::FontFace::Display).string(),
                                 rt::FontCollectionIndex(rt::FontFace::Display));
        // The baseline is taken before a form is opened, so later differences from it are what the
        // form drew.
        Render("scene");
        bare = Grab();
    }
    void TearDown() override {
        // The default font is set through a static call and would outlast this fixture, so the one
        // installed by SetUp is replaced here.
        rt::Text::SetDefaultFont("");
        // The stage was opened on the base fixture's engine and built around its camera, so it
        // closes before the base tears down.
        stage.Close();
        HomeFormWorld::TearDown();
    }

    std::string Tag() const { return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height); }
    void Render(const std::string& name) {
        // The step lets the form's latest state take effect before the picture is read. The tag
        // keeps the names of the three screen sizes apart.
        Step();
        stage.Read("home_" + name + "_" + Tag());
    }
    std::vector<Rgb> Grab() const {
        std::vector<Rgb> all;
        for (int y = 0; y < GetParam().height; ++y)
            for (int x = 0; x < GetParam().width; ++x) all.push_back(stage.At(x, y));
        return all;
    }
    // Grab stores row after row, so at a width of 540 the pixel (10, 2) is entry 2 * 540 + 10 =
    // 1090.
    Rgb Bare(int x, int y) const { return bare[static_cast<std::size_t>(y * GetParam().width + x)]; }

    // Where a component's rectangle lands on the screen.
    PixelRect OnScreen(const rt::Component* component) const {
        const auto* rect = component->gameObject()->GetComponent<rt::RectTransform>();
        const rt::Rect r = rect->rect();
        const rt::Camera* camera = Game::UICamera::Current()->Camera();
        // Two opposite corners are enough for an upright rectangle; the min and max below put them
        // in order whichever way the projection turns them.
        const rt::Vector3 a = camera->WorldToScreenPoint(rect->transform()->TransformPoint({r.x, r.y, 0}));
        const rt::Vector3 b =
            camera->WorldToScreenPoint(rect->transform()->TransformPoint({r.x + r.width, r.y + r.height, 0}));
        const int h = GetParam().height;
        // Screen points count y upwards and pixel rows count downwards, so the larger y gives the
        // top row. At height 960, y from 800 to 900 becomes rows 60 to 160.
        return {static_cast<int>(std::min(a.x, b.x)), h - static_cast<int>(std::max(a.y, b.y)),
                static_cast<int>(std::max(a.x, b.x)), h - static_cast<int>(std::min(a.y, b.y))};
    }
    Rgb CentreOf(const rt::Component* component) const {
        const PixelRect p = OnScreen(component);
        return stage.At((p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2);
    }
    // Share of the rectangle's pixels that pass `test`.
    double Share(const PixelRect& p, const std::function<bool(Rgb)>& test) const {
        // The rectangle is clipped to the screen, and pixels outside it count neither as hits nor
        // in the total. One that lies wholly outside has a share of 0, which also avoids dividing
        // by zero.
        int hits = 0, all = 0;
        for (int y = std::max(p.y0, 0); y < std::min(p.y1, GetParam().height); ++y) {
            for (int x = std::max(p.x0, 0); x < std::min(p.x1, GetParam().width); ++x) {
                ++all;
                hits += test(stage.At(x, y)) ? 1 : 0;
            }
        }
        return all == 0 ? 0 : static_cast<double>(hits) / all;
    }
    // The screen's outer band, `units` canvas units wide on each side, shows the bare scene.
    void ExpectSideMarginsClear(float units) const {
        // At width 540, 40 units are 20 pixels, so band is 19 and the probed columns are 0, 9, 19,
        // 520 and 539. Taking one off keeps the innermost probe within the margin.
        const int band = static_cast<int>(units * GetParam().width / 1080.0f) - 1;
        for (int y = 0; y < GetParam().height; ++y) {
            for (int x : {0, band / 2, band, GetParam().width - 1 - band, GetParam().width - 1}) {
                // The comparison is exact, with no tolerance. The ASSERT leaves this helper at the
                // first differing pixel instead of reporting one failure per row, but the calling
                // test carries on.
                const Rgb now = stage.At(x, y), was = Bare(x, y);
                ASSERT_TRUE(now.r == was.r && now.g == was.g && now.b == was.b) << x << "," << y;
            }
        }
    }

    test::OffscreenUiStage stage;
    std::vector<Rgb> bare;
};

TEST_P(HomeFormGlTest, HomeShowsTheLevelCityFlagsAndStagesWhereLaidOut) {
    Game::PersistenceData save;
    save.stage = save.currentStage = 2;
    // One stage passed and the second current should give LEVEL 2, a green first marker, a yellow
    // second one and grey for those ahead.
    save.passLevel = 1;
    UseSave(save);
    Game::HomeForm* form = Open<Game::HomeForm>();
    ASSERT_NE(form, nullptr);
    Render("home");

    EXPECT_GT(Share(OnScreen(form->LevelText()), IsWhite), 0.04) << "LEVEL 2";
    EXPECT_GT(Share(OnScreen(form->CityNameText()), IsYellow), 0.03) << "Greenwood";
    const auto& markers = form->LevelProgress();
    EXPECT_TRUE(IsGreen(CentreOf(markers[0].Get())));
    EXPECT_TRUE(IsYellow(CentreOf(markers[1].Get())));
    EXPECT_TRUE(IsGrey(CentreOf(markers[4].Get())));
    // The current marker stands taller than the others.
    const PixelRect now = OnScreen(markers[1].Get()), ahead = OnScreen(markers[2].Get());
    // The current marker is scaled to 1.3 in height and the limit is 1.25, which leaves room for
    // rounding to whole pixels: 40 pixels ahead ask for more than 50, and 52 are expected.
    EXPECT_GT(now.y1 - now.y0, (ahead.y1 - ahead.y0) * 5 / 4);
    for (const rt::Image* flag : {form->NowNationalFlag(), form->NextNationalFlag()}) {
        const PixelRect p = OnScreen(flag);
        // Counts the pixels whose blue differs from the bare scene. A flag colour that happens to
        // share the scene's blue is missed, so half of the area is enough.
        int changed = 0;
        for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x) changed += stage.At(x, y).b != Bare(x, y).b ? 1 : 0;
        EXPECT_GT(changed, (p.x1 - p.x0) * (p.y1 - p.y0) / 2) << flag->gameObject()->name();
    }
    // Looked up by path, so renaming either object in the prefab breaks this test.
    const auto* hint = form->gameObject()->transform()->Find("Hint/HintText")->gameObject()->GetComponent<rt::Text>();
    const PixelRect hintRect = OnScreen(hint);
    EXPECT_GT(Share(hintRect, IsWhite), 0.03) << "HOLD TO DRIVE";
    EXPECT_GT(hintRect.y0, GetParam().height * 3 / 4);  // near the bottom at every aspect
    ExpectSideMarginsClear(40);
}

TEST_P(HomeFormGlTest, LoadingShowsThePercentageInTheMiddleOfANightScreen) {
    Game::LoadingForm* form = Open<Game::LoadingForm>();
    ASSERT_NE(form, nullptr);
    form->UpdateProgress(64, 0);
    Render("loading");
    const int w = GetParam().width, h = GetParam().height;
    for (const auto& corner : {std::pair{0, 0}, std::pair{w - 1, h - 1}}) {
        // Opposite corners show that the night colour reaches the edges of the screen; each
        // channel may be off by 3.
        const Rgb c = stage.At(corner.first, corner.second);
        EXPECT_NEAR(c.r, 14, 3);
        EXPECT_NEAR(c.g, 33, 3);
        EXPECT_NEAR(c.b, 54, 3);
    }
    // The label's white glyphs centre on the screen's middle.
    long sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!IsWhite(stage.At(x, y))) continue;
            sumX += x, sumY += y, ++count;
        }
    }
    // At 540 x 960 this asks for more than 1296 white pixels. It has to be fatal, because the
    // averages below divide by count.
    ASSERT_GT(count, w * h / 400);
    EXPECT_NEAR(static_cast<double>(sumX) / count, w / 2.0, w * 0.04);
    EXPECT_NEAR(static_cast<double>(sumY) / count, h / 2.0, h * 0.04);
    EXPECT_GT(Share(OnScreen(form->ProgressText()), IsWhite), 0.05);
}

TEST_P(HomeFormGlTest, TooltipDrawsItsTipInABubbleNearTheTop) {
    Game::ToolTipBoxForm* form = Open<Game::ToolTipBoxForm>();
    ASSERT_NE(form, nullptr);
    Render("tooltip");
    const PixelRect text = OnScreen(form->Tips());
    EXPECT_GT(Share(text, IsDark), 0.03) << form->Tips()->text();
    EXPECT_LT(text.y1, GetParam().height / 2);
    // The bubble is the text's direct parent in the prefab. The glyphs cover part of it, so its
    // white share is expected to be well below 1.
    const auto* bubble = form->Tips()->transform()->parent()->gameObject()->GetComponent<rt::Image>();
    EXPECT_GT(Share(OnScreen(bubble), IsWhite), 0.4);
    ExpectSideMarginsClear(40);
}

TEST_P(HomeFormGlTest, RatingWindowFillsTheStarsUpToTheTappedOne) {
    Game::AppScoreForm* form = Open<Game::AppScoreForm>();
    ASSERT_NE(form, nullptr);
    StepSeconds(0.4);  // the pop-in is over
    // A tap where the fourth star is drawn reaches that star.
    const rt::Image* fourth = form->StarImages()[3].Get();
    const PixelRect p = OnScreen(fourth);
    // OnScreen gives rows from the top while the raycast takes y from the bottom, so the centre is
    // flipped back: rows 400 to 440 at height 960 give y = 540.
    const rt::Vector2 point{(p.x0 + p.x1) / 2.0f, GetParam().height - (p.y0 + p.y1) / 2.0f};
    rt::Graphic* hit = rt::EventSystem::RaycastTop(point);
    // Fatal, since hit is dereferenced next. It also proves that nothing lies over the star at
    // that point.
    ASSERT_EQ(hit, fourth);
    rt::ExecuteHierarchy(rt::EventTriggerType::PointerClick, hit->gameObject(), nullptr);
    Render("rating");

    for (int i = 0; i < Game::AppScoreForm::StarCount; ++i) {
        const Rgb c = CentreOf(form->StarImages()[static_cast<std::size_t>(i)].Get());
        // The fourth star has index 3, so indices 0 to 3 must be gold and a later one must not be.
        EXPECT_EQ(IsGold(c), i < 4) << "star " << i << ": " << c.r << "," << c.g << "," << c.b;
    }
    const auto* title = form->WindowRoot()->transform()->Find("Title")->gameObject()->GetComponent<rt::Text>();
    EXPECT_GT(Share(OnScreen(title), IsDark), 0.03) << "Enjoying the ride?";
    EXPECT_GT(Share(OnScreen(form->SubmitText()), IsWhite), 0.03);
    EXPECT_GT(Share(OnScreen(form->CancelText()), IsSlate), 0.03) << "NOT NOW";
    const Rgb corner = stage.At(0, 0);  // the scene is dimmed
    // The dimming has to take away more than a third of the blue: a bare value of 240 must fall
    // below 160.
    EXPECT_LT(corner.b, Bare(0, 0).b * 2 / 3);
}

// The first two sizes share one aspect ratio at different resolutions; the third is taller, which
// moves whatever is anchored to the top or bottom edge.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, HomeFormGlTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}, ScreenSize{540, 1170}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
