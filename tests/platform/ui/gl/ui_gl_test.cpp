#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/rendering.h"
#include "platform/rendering/gl/gl_render_backend.h"
#include "platform/rendering/gl/offscreen_gl_context.h"
#include "platform/rendering/gl/png_writer.h"
#include "platform/ui_toolkit.h"
#include "ui_test_world.h"

namespace {

using rt::Color;
using rt::Vector2;

constexpr int kWidth = 270;
constexpr int kHeight = 480;  // a quarter of the reference: one canvas unit is a quarter pixel

struct Rgb {
    int r, g, b;
};

// The game's camera set-up rendered off screen through the pipeline and the GL backend: a main camera
// with a green box in front of it over a blue clear colour, and the UI camera stacked on it as an
// overlay drawing the canvases. Set BUSGAME_GL_TEST_DUMP to a folder to keep each checked image.
class UiGlTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        std::string whyNot;
        context = rt::OffscreenGlContext::TryCreate(kWidth, kHeight, &whyNot);
        if (context == nullptr) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        rt::Screen::SetSize(kWidth, kHeight);
        auto backend = std::make_unique<rt::GlRenderBackend>();
        backend->SetScreenFramebuffer(context->framebuffer(), kWidth, kHeight);
        pipeline = &rt::RenderPipeline::Install(*engine, std::move(backend));
        pipeline->SetScreenSize(kWidth, kHeight);

        rt::GameObject* main = Spawn("MainCamera");
        main->transform()->SetPosition({0, 0, -10});
        mainCamera = main->AddComponent<rt::Camera>();
        mainCamera->SetClearFlags(rt::CameraClearFlags::SolidColor);
        mainCamera->SetBackgroundColor({0, 0, 1, 1});
        rt::GameObject* box = Spawn("Box");
        auto* renderer = box->AddComponent<rt::MeshRenderer>();
        renderer->SetMesh(rt::MeshPrimitives::Box({4, 4, 1}));
        auto paint = std::make_shared<rt::Material>("Green", rt::ShadingModel::Unlit);
        paint->SetColor("_BaseColor", {0, 1, 0, 1});
        renderer->SetSharedMaterial(paint);

        rt::GameObject* ui = Spawn("UICamera");
        ui->transform()->SetPosition({0, 1000, 0});  // anywhere: it sees only its canvases
        uiCamera = ui->AddComponent<rt::Camera>();
        uiCamera->data().renderType = rt::CameraRenderType::Overlay;
        uiCamera->SetCullingMask(0);
        mainCamera->data().cameraStack.push_back(uiCamera);
    }
    void TearDown() override {
        if (context != nullptr) rt::RenderPipeline::Uninstall();
        UiTestWorld::TearDown();
        context.reset();
    }

    void RenderAndRead(const std::string& name) {
        Step();
        int width = 0, height = 0;
        ASSERT_TRUE(pipeline->backend().ReadScreenPixels(pixels, width, height));
        if (const char* folder = std::getenv("BUSGAME_GL_TEST_DUMP"))
            rt::WritePng(std::string(folder) + "/ui_" + name + ".png", pixels, width, height);
    }
    // Pixel at a canvas point (units; canvas (0, 0) is the screen's centre, y up).
    Rgb AtCanvas(const Vector2& point) const {
        int x = static_cast<int>(static_cast<float>(kWidth) / 2 + point.x * 0.25f);
        int y = static_cast<int>(static_cast<float>(kHeight) / 2 - point.y * 0.25f);
        std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<rt::OffscreenGlContext> context;
    rt::RenderPipeline* pipeline = nullptr;
    rt::Camera* mainCamera = nullptr;
    rt::Camera* uiCamera = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(UiGlTest, ImagesDrawOverTheThreeDImageWithTheirColourAndAlpha) {
    rt::Canvas* canvas = MakeCanvas("Home", 0, uiCamera);
    MakeImage(canvas, "Red", {0, 0}, {200, 200}, {1, 0, 0, 1});
    MakeImage(canvas, "Veil", {0, 600}, {400, 200}, {1, 1, 1, 0.5f});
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
        Rgb box = AtCanvas({300, 0});
        EXPECT_GT(box.g, 200) << "the 3D box shows around the image";
        EXPECT_LT(box.r, 40);
        Rgb veil = AtCanvas({0, 600});  // half white over the blue background
        EXPECT_NEAR(veil.r, 128, 20);
        EXPECT_NEAR(veil.g, 128, 20);
        EXPECT_GT(veil.b, 230);
    }
}

TEST_F(UiGlTest, HigherSortingOrderDrawsOnTop) {
    rt::Canvas* a = MakeCanvas("A", 1000, uiCamera);
    rt::Canvas* b = MakeCanvas("B", 2000, uiCamera);
    MakeImage(a, "Red", {0, 0}, {600, 600}, {1, 0, 0, 1});
    MakeImage(b, "Yellow", {100, 0}, {600, 600}, {1, 1, 0, 1});
    RenderAndRead("sorting_b_on_top");
    Rgb middle = AtCanvas({0, 0});
    EXPECT_GT(middle.g, 200) << "yellow over red";
    EXPECT_GT(AtCanvas({-250, 0}).r, 200);
    EXPECT_LT(AtCanvas({-250, 0}).g, 40) << "red where only it is";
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
    ASSERT_EQ(layout.glyphs().size(), 6u);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
            if (pixels[i] < 128) continue;
            ++lit;
            Vector2 canvasPoint{(static_cast<float>(x) + 0.5f - kWidth / 2.0f) * 4.0f,
                                (kHeight / 2.0f - static_cast<float>(y) - 0.5f) * 4.0f};
            EXPECT_LT(std::abs(canvasPoint.x), 400.0f);
            EXPECT_LT(std::abs(canvasPoint.y - 500.0f), 100.0f);
        }
    }
    EXPECT_GT(lit, 200) << "six 40-pixel glyphs";
    // The vertical stem of the L: its glyph's left quarter is lit halfway up.
    const rt::LaidGlyph& l = layout.glyphs()[0];
    Vector2 stem{l.min.x + (l.max.x - l.min.x) * 0.2f + 0.0f, (l.min.y + l.max.y) * 0.5f + 500.0f};
    EXPECT_GT(AtCanvas(stem).r, 200);
}

}  // namespace
