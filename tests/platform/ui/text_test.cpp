/*
 * Follows text from bytes to drawn vertices: UTF-8 decoding, glyph atlases, line layout, and
 * finally a label on a canvas. Lay is the short way in, laying text out in a rectangle around the
 * origin with the atlas for the given font and pixel size. Its result is one layout kept in the
 * fixture, so each call replaces the glyphs of the one before. Atlases are shared through
 * GlyphAtlas::Get, which is why the tests compare counts and versions before and after a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/text/glyph_atlas.h"
#include "platform/ui/text/text_layout.h"
#include "platform/ui/text/utf8_codepoints.h"
#include "ui_test_world.h"

namespace {

using rt::Vector2;

const std::string kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string kChinese = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // Either font missing skips each test of this fixture, including those that use only the
        // other font or none.
        for (const std::string& font : {kLatin, kChinese}) {
            if (!std::filesystem::exists(font)) GTEST_SKIP() << "font not installed: " << font;
        }
    }
    // A layout at one pixel per unit in a 400 x 100 rectangle whose lower-left corner is (-200, -50).
    const rt::TextLayout& Lay(const std::string& text, rt::TextAnchor alignment, int pixels = 32,
                              const std::string& font = kLatin, bool wrap = false, float width = 400) {
        rt::GlyphAtlas& atlas = rt::GlyphAtlas::Get(font, 0, pixels);
        layout.Layout(text, atlas, {{-width / 2, -50, width, 100}, 1.0f, alignment, wrap, 1.0f});
        return layout;
    }
    // Refilled by each Lay call. A reference to its glyphs shows the newest text, so results must
    // be checked or copied before the next call.
    rt::TextLayout layout;
};

TEST_F(TextTest, Utf8DecodingReplacesIllFormedSequences) {
    std::vector<char32_t> out;
    // The literal is split after \xFF because b is a hex digit and would be read as part of the
    // escape. The expected output has two marks for the overlong pair but a single one for the
    // three-byte surrogate.
    rt::DecodeUtf8("A\xE4\xBD\xA0\xFF" "b\xC0\xAF\xED\xA0\x80z\xE4\xBD", out);
    // A, 你, a stray byte, b, an overlong '/' (two bytes that cannot start a sequence), a surrogate,
    // z, a cut-short sequence.
    std::vector<char32_t> expected = {U'A', U'你', 0xFFFD, U'b', 0xFFFD, 0xFFFD, 0xFFFD, U'z', 0xFFFD};
    EXPECT_EQ(out, expected);
}

TEST_F(TextTest, PenAdvancesWithKerningAndGlyphsSitOnTheBaseline) {
    rt::GlyphAtlas& atlas = rt::GlyphAtlas::Get(kLatin, 0, 64);
    const rt::GlyphAtlas::Glyph a = atlas.Find(U'A');
    const rt::GlyphAtlas::Glyph v = atlas.Find(U'V');
    const float kerning = atlas.Kerning(a, v);
    EXPECT_LT(kerning, -1.0f) << "A and V tuck together";

    const auto& av = Lay("AV", rt::TextAnchor::UpperLeft, 64).glyphs();
    ASSERT_EQ(av.size(), 2u);
    // Left aligned: the pen starts at the rectangle's left edge.
    EXPECT_FLOAT_EQ(av[0].min.x, -200 + a.bearing.x);
    // The tolerance leaves room for moving a glyph to a whole pixel, which shifts it by up to 0.5.
    EXPECT_NEAR(av[1].min.x, -200 + a.advance + kerning + v.bearing.x, 0.51f);
    // Both capitals stand on one baseline: their bottoms meet.
    EXPECT_FLOAT_EQ(av[0].min.y, av[1].min.y);
    // Taking off the bearing gives back the pen position. It is stored now because the next Lay
    // call overwrites these glyphs.
    const float avPen = av[1].min.x - v.bearing.x;
    const auto& vv = Lay("VV", rt::TextAnchor::UpperLeft, 64).glyphs();
    EXPECT_GT(vv[1].min.x - v.bearing.x - (-200 + v.advance), -0.51f) << "no kerning between two Vs";
    // The pen reached V more than half a pixel short of A's full advance, so the kerning really
    // was applied.
    EXPECT_LT(avPen, -200 + a.advance - 0.5f);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    struct Case {
        rt::TextAnchor alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    } cases[] = {{rt::TextAnchor::UpperLeft, 0, 0},   {rt::TextAnchor::UpperCenter, 1, 0},
                 {rt::TextAnchor::MiddleRight, 2, 1}, {rt::TextAnchor::MiddleCenter, 1, 1},
                 {rt::TextAnchor::LowerLeft, 0, 2},   {rt::TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        // HIH reads the same from both sides, so its middle is a fair measure of centring. The
        // tolerances below cover the blank space fonts leave beside and above letters.
        const auto& glyphs = Lay("HIH", c.alignment).glyphs();
        ASSERT_EQ(glyphs.size(), 3u);
        float left = glyphs.front().min.x, right = glyphs.back().max.x;
        float bottom = glyphs.front().min.y, top = glyphs.front().max.y;
        if (c.column == 0) {
            EXPECT_NEAR(left, -200, 4);
        }
        if (c.column == 1) {
            EXPECT_NEAR((left + right) / 2, 0, 2);
        }
        if (c.column == 2) {
            EXPECT_NEAR(right, 200, 4);
        }
        // Capitals fill the ascent, less the small gap a font leaves above them.
        if (c.row == 0) {
            EXPECT_NEAR(top, 50, 10);
        }
        if (c.row == 1) {
            EXPECT_NEAR((top + bottom) / 2, 0, 6);
        }
        if (c.row == 2) {
            EXPECT_NEAR(bottom, -50, 10);
        }
        EXPECT_LE(top, 50.5f);
        EXPECT_GE(bottom, -50.5f);
    }
}

TEST_F(TextTest, WrappingBreaksAtSpacesOrBetweenChineseCharacters) {
    const auto& latin = Lay("HOLD TO DRIVE FASTER", rt::TextAnchor::UpperLeft, 32, kLatin, true, 200);
    EXPECT_GE(latin.lineCount(), 2);
    // The rectangle runs from -100 to 100, and half a unit is allowed for rounding. This has to be
    // checked before the Chinese text replaces the layout.
    for (const rt::LaidGlyph& g : latin.glyphs()) EXPECT_LE(g.max.x, 100.5f);
    const auto& chinese = Lay("恭喜你完成了这一关卡", rt::TextAnchor::UpperLeft, 32, kChinese, true, 150);
    EXPECT_GE(chinese.lineCount(), 2);
    // The text has no spaces, so it breaks between characters, and none of the ten may be lost at
    // a break.
    EXPECT_EQ(chinese.glyphs().size(), 10u);
    for (const rt::LaidGlyph& g : chinese.glyphs()) EXPECT_LE(g.max.x, 75.5f);
}

TEST_F(TextTest, ChineseGlyphsComeFromTheCollectionAndTheAtlasIsBuiltOnce) {
    rt::GlyphAtlas& atlas = rt::GlyphAtlas::Get(kChinese, 0, 27);
    // The atlas may already hold glyphs, so the checks count from here instead of from zero.
    const int before = atlas.rasterizedCount();
    const auto& glyphs = Lay("你好世界", rt::TextAnchor::MiddleCenter, 27, kChinese).glyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(atlas.rasterizedCount(), before + 4);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_GT(glyphs[i].max.x - glyphs[i].min.x, 10.0f) << "a full-width character";
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(glyphs[i].uvMin, glyphs[j].uvMin) << "each has its own cell";
    }
    const std::shared_ptr<rt::Texture2D>& page = atlas.pages().at(static_cast<std::size_t>(
        atlas.Find(U'你').page));
    // The version stands for uploads: it must stay put while no new glyph is added.
    unsigned pageVersion = page->version();

    // Another alignment moves the glyphs but needs the same pictures, so the atlas has nothing to
    // do.
    Lay("你好世界", rt::TextAnchor::UpperLeft, 27, kChinese);
    EXPECT_EQ(atlas.rasterizedCount(), before + 4) << "laid out again: no glyph rasterised again";
    EXPECT_EQ(page->version(), pageVersion) << "nor uploaded again";
    Lay("你好世界！", rt::TextAnchor::UpperLeft, 27, kChinese);
    EXPECT_EQ(atlas.rasterizedCount(), before + 5) << "one new character, one new glyph";
    EXPECT_NE(atlas.pages().back()->version(), pageVersion);
}

TEST_F(TextTest, LabelsRasteriseAtTheirOnScreenSizeAndLayOutOnlyWhenChanged) {
    rt::Canvas* canvas = MakeCanvas("Home");
    rt::RectTransform* rect = MakeRect(canvas, "Level", {0, 600}, {800, 120});
    auto* label = rect->gameObject()->AddComponent<rt::Text>();
    label->SetFont(kLatin);
    label->SetFontSize(80);
    label->SetText("LEVEL 12");
    label->SetEffect(rt::Text::Effect::Outline, {0, 0, 0, 1}, {3, 3});
    canvas->PrepareDraw();
    // 80 units at half a pixel per unit: a 40-pixel atlas; the outline (3 units: 2 pixels) is one
    // grown copy of each glyph from its own atlas, under the glyphs.
    EXPECT_GT(rt::GlyphAtlas::Get(kLatin, 0, 40).rasterizedCount(), 0);
    EXPECT_GT(rt::GlyphAtlas::Get(kLatin, 0, 40, 2).rasterizedCount(), 0);
    ASSERT_EQ(canvas->batches().size(), 1u) << "outline and glyphs share the glyph pages";
    EXPECT_EQ(canvas->batches()[0].texture, rt::GlyphAtlas::pages().at(0));
    // Seven visible characters, as the space draws nothing, times two copies, times four corners:
    // 56 vertices.
    EXPECT_EQ(canvas->vertices().size(), 7u * 2u * 4u);
    // A grown L is 2 pixels (4 units) wider on each side than the L drawn over it.
    const rt::UiVertex* grownL = &canvas->vertices()[0];
    // The seven grown copies come first so that they lie underneath. The plain glyphs therefore
    // start at vertex 7 * 4 = 28.
    const rt::UiVertex* plainL = &canvas->vertices()[7 * 4];
    EXPECT_FLOAT_EQ(plainL[0].position.x - grownL[0].position.x, 4.0f);
    EXPECT_FLOAT_EQ(grownL[2].position.x - plainL[2].position.x, 4.0f);
    EXPECT_EQ(label->layoutCount(), 1);
    // Glyph corners land on whole screen pixels.
    for (const rt::UiVertex& v : canvas->vertices()) {
        // Half a pixel per unit, with canvas x = 0 at pixel 270: x = -540 is pixel 0. A fractional
        // result would blur the glyphs.
        float pixelX = v.position.x * 0.5f + 270.0f;
        EXPECT_FLOAT_EQ(pixelX, std::round(pixelX));
    }

    label->SetColor({1, 1, 0, 1});
    canvas->PrepareDraw();
    // The first PrepareDraw was one rebuild and the colour change is the second.
    EXPECT_EQ(canvas->rebuildCount(), 2);
    EXPECT_EQ(label->layoutCount(), 1) << "a colour change redraws without laying out";
    label->SetText("LEVEL 13");
    canvas->PrepareDraw();
    EXPECT_EQ(label->layoutCount(), 2);

    // Twice the default width and height gives one pixel per unit, so the 80-unit font now needs
    // 80 pixels.
    rt::Screen::SetSize(1080, 1920);
    // Read before PrepareDraw, which is what rasterises the larger glyphs.
    const int rasterized = rt::GlyphAtlas::Get(kLatin, 0, 80).rasterizedCount();
    canvas->PrepareDraw();
    // The text is unchanged, but a new scale alone calls for a new layout.
    EXPECT_EQ(label->layoutCount(), 3);
    EXPECT_GT(rt::GlyphAtlas::Get(kLatin, 0, 80).rasterizedCount(), rasterized) << "an 80-pixel font now";
}

}  // namespace
