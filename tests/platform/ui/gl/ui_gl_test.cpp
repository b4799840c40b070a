/*
 * Renders canvases through the real pipeline into an off-screen picture and checks single pixels.
 * SetUp opens the stage and builds its scene around a UI camera; a test then fills canvases drawn
 * by that camera, calls RenderAndRead, and samples the picture with AtCanvas or the stage itself.
 * Anything changed after RenderAndRead needs another call before it can be seen. Colours are
 * compared with generous limits rather than exact values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui_toolkit.h"
#include "support/offscreen_ui_stage.h"
#include "ui_test_world.h"

namespace {

using rt::Color;
using rt::Vector2;

constexpr int kWidth = 270;
constexpr int kHeight = 480;  // a quarter of the reference: one canvas unit is a quarter pixel

using test::Rgb;

// The game's camera set-up with the UI camera drawing the canvases (see OffscreenUiStage).
class UiGlTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        std::string whyNot;
        // The skip returns from SetUp with the pipeline and camera still null, and the test body
        // is not run. TearDown does run, so Close must cope with a stage that failed to open.
        if (!stage.Open(*engine, kWidth, kHeight, whyNot)) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        pipeline = &stage.pipeline();
        uiCamera = Spawn("UICamera")->AddComponent<rt::Camera>();
        stage.Build([this](const std::string& name) { return Spawn(name); }, *uiCamera);
    }
    void TearDown() override {
        // Closed before the base world goes, in the reverse order of SetUp.
        stage.Close();
        UiTestWorld::TearDown();
    }

    void RenderAndRead(const std::string& name) {
        Step();
        stage.Read("ui_" + name);
    }
    // Pixel at a canvas point (units; canvas (0, 0) is the screen's centre, y up).
    Rgb AtCanvas(const Vector2& point) const {
        // Canvas y runs up and picture rows run down, hence the minus. The point (300, 0) becomes
        // pixel (210, 240), and (0, 600) becomes (135, 90).
        return stage.At(static_cast<int>(static_cast<float>(kWidth) / 2 + point.x * 0.25f),
                        static_cast<int>(static_cast<float>(kHeight) / 2 - point.y * 0.25f));
    }

    test::OffscreenUiStage stage;
    rt::RenderPipeline* pipeline = nullptr;
    rt::Camera* uiCamera = nullptr;
};

TEST_F(UiGlTest, ImagesDrawOverTheThreeDImageWithTheirColourAndAlpha) {
    rt::Canvas* canvas = MakeCanvas("Home", 0, uiCamera);
    MakeImage(canvas, "Red", {0, 0}, {200, 200}, {1, 0, 0, 1});
    MakeImage(canvas, "Veil", {0, 600}, {400, 200}, {1, 1, 1, 0.5f});
    // The same canvas is drawn under both settings, and the same limits apply: neither HDR nor a
    // reduced render scale may change how the UI looks.
    struct Case {
        const char* name;
        bool hdr;
        float renderScale;
    } cases[] = {{"ldr", false, 1.0f}, {"hdr_scaled", true, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pipeline->settings().supportsHDR = c.hdr;
        pipeline->settings().renderScale = c.renderScale;
        RenderAndRead(std::string("over_3d_") + c.name);
        Rgb red = AtCanvas({0, 0});
        EXPECT_GT(red.r, 230);
        EXPECT_LT(red.g, 25);
        // The red image ends 100 units from the centre, so this point shows what lies behind the
        // UI.
        Rgb box = AtCanvas({300, 0});
        EXPECT_GT(box.g, 200) << "the 3D box shows around the image";
        EXPECT_LT(box.r, 40);
        Rgb veil = AtCanvas({0, 600});  // half white over the blue background
        // Half of 255 is about 128 where the background adds little red or green. Blue is already
        // near full in both layers and stays so.
        EXPECT_NEAR(veil.r, 128, 20);
        EXPECT_NEAR(veil.g, 128, 20);
        EXPECT_GT(veil.b, 230);
    }
}

TEST_F(UiGlTest, HigherSortingOrderDrawsOnTop) {
    rt::Canvas* a = MakeCanvas("A", 1000, uiCamera);
    rt::Canvas* b = MakeCanvas("B", 2000, uiCamera);
    MakeImage(a, "Red", {0, 0}, {600, 600}, {1, 0, 0, 1});
    // Yellow covers x from -200 to 400 and Red from -300 to 300. They overlap at 0, while -250 is
    // red alone. Both have full red, so green tells them apart.
    MakeImage(b, "Yellow", {100, 0}, {600, 600}, {1, 1, 0, 1});
    RenderAndRead("sorting_b_on_top");
    Rgb middle = AtCanvas({0, 0});
    EXPECT_GT(middle.g, 200) << "yellow over red";
    EXPECT_GT(AtCanvas({-250, 0}).r, 200);
    EXPECT_LT(AtCanvas({-250, 0}).g, 40) << "red where only it is";
    // 500 is below A's 1000, so the order flips although B was created later.
    b->SetSortingOrder(500);
    RenderAndRead("sorting_a_on_top");
    middle = AtCanvas({0, 0});
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 40) << "red over yellow";
}

TEST_F(UiGlTest, TextIsDrawnWhereItIsLaidOut) {
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "font not installed: " << font;
    rt::Canvas* canvas = MakeCanvas("Home", 0, uiCamera);
    // Black over the whole canvas, so a pixel found lit further down can only come from the label.
    MakeImage(canvas, "Back", {0, 0}, {1080, 1920}, {0, 0, 0, 1});
    rt::RectTransform* rect = MakeRect(canvas, "Title", {0, 500}, {800, 200});
    auto* label = rect->gameObject()->AddComponent<rt::Text>();
    label->SetFont(font);
    label->SetFontSize(160);
    label->SetAlignment(rt::TextAnchor::MiddleCenter);
    label->SetText("LEVEL 1");
    RenderAndRead("text");
    // The glyphs as laid out, in canvas units: every pixel well inside one is lit, and nothing is
    // lit outside the label's rectangle.
    const rt::TextLayout& layout = label->LayoutFor(canvas->scaleFactor());
    // Seven characters but six glyphs, because the space draws nothing.
    ASSERT_EQ(layout.glyphs().size(), 6u);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (stage.At(x, y).r < 128) continue;
            ++lit;
            // The reverse of AtCanvas, taken at the pixel's middle: column 135 gives (135.5 - 135)
            // * 4 = 2 units.
            Vector2 canvasPoint{(static_cast<float>(x) + 0.5f - kWidth / 2.0f) * 4.0f,
                                (kHeight / 2.0f - static_cast<float>(y) - 0.5f) * 4.0f};
            // The label is 800 x 200 around (0, 500), which allows 400 to each side and 100 up or
            // down.
            EXPECT_LT(std::abs(canvasPoint.x), 400.0f);
            EXPECT_LT(std::abs(canvasPoint.y - 500.0f), 100.0f);
        }
    }
    EXPECT_GT(lit, 200) << "six 40-pixel glyphs";
    // The vertical stem of the L: its glyph's left quarter is lit halfway up.
    const rt::LaidGlyph& l = layout.glyphs()[0];
    // Glyph positions are relative to the label's centre, so 500 is added to reach canvas
    // coordinates. Halfway up, the L has only its stem, clear of the foot.
    Vector2 stem{l.min.x + (l.max.x - l.min.x) * 0.2f + 0.0f, (l.min.y + l.max.y) * 0.5f + 500.0f};
    EXPECT_GT(AtCanvas(stem).r, 200);
}

}  // namespace
