/*
 * Draws whole frames through the GL backend and reads the pixels back, to show that a scene
 * rendered into a reduced-size texture reaches the screen by way of the UI camera's pass. The
 * fixture builds the off-screen context, the pipeline, two cameras and a box; the test renders one
 * frame without the feature and one with it, and compares the colour at the centre. The context
 * has to exist before the backend draws and has to outlive the pipeline, which takes ownership of
 * that backend.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/game_main_camera.h"
#include "camera/ui_camera.h"
#include "platform/engine/screen.h"
#include "platform/rendering/gl/gl_render_backend.h"
#include "platform/rendering/gl/offscreen_gl_context.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_primitives.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/render_pipeline.h"
#include "quality/ui_camera_render_feature.h"
#include "support/test_world.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kUIRenderer = 1;

// The real pipeline over the GL backend, drawing into an off-screen screen: a red box in front of the
// main camera, which renders it into a half-size texture, and a UI camera that sees no scene and
// clears to blue. Only the UI camera's pass can bring the red to the screen.
class UICameraPassGlTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::string whyNot;
        context = rt::OffscreenGlContext::TryCreate(kWidth, kHeight, &whyNot);
        // GTEST_SKIP returns from SetUp, so backend and main stay null and the test body does not
        // run. TearDown still does, and there Uninstall is called without a pipeline having been
        // installed.
        if (context == nullptr) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        auto gl = std::make_unique<rt::GlRenderBackend>();
        backend = gl.get();
        backend->SetScreenFramebuffer(context->framebuffer(), kWidth, kHeight);
        rt::RenderPipeline& pipeline = rt::RenderPipeline::Install(*engine, std::move(gl));
        pipeline.SetScreenSize(kWidth, kHeight);
        // Fog off and the unlit material below keep the box plain red, so the colour bounds in the
        // test do not depend on lighting or distance.
        pipeline.environment().fog = false;
        rt::Screen::SetSize(kWidth, kHeight);

        rt::GameObject* ui = Spawn("UICamera");
        auto* uiLens = ui->AddComponent<rt::Camera>();
        uiLens->SetClearFlags(rt::CameraClearFlags::SolidColor);
        uiLens->SetBackgroundColor({0, 0, 1, 1});
        uiLens->SetCullingMask(0);
        // The test adds the feature to this same renderer index; with another index here the pass
        // would not run in the UI camera's frame.
        uiLens->SetRendererIndex(kUIRenderer);
        ui->AddComponent<Game::UICamera>();

        rt::GameObject* mainObject = Spawn("MainCamera");
        auto* mainLens = mainObject->AddComponent<rt::Camera>();
        // The UI camera's pass copies this camera's texture, so the main camera has to be drawn
        // first; the lower depth is there for that.
        mainLens->SetDepth(-1);
        mainLens->SetClearFlags(rt::CameraClearFlags::SolidColor);
        mainLens->SetBackgroundColor({0, 0, 0, 1});
        main = mainObject->AddComponent<Game::GameMainCamera>();

        rt::GameObject* box = Spawn("RedBox");
        box->transform()->SetPosition({0, 0, 6});
        auto* renderer = box->AddComponent<rt::MeshRenderer>();
        renderer->SetMesh(rt::MeshPrimitives::Box({8, 8, 1}));
        auto red = std::make_shared<rt::Material>("Red", rt::ShadingModel::Unlit);
        red->SetColor("_BaseColor", {1, 0, 0, 1});
        renderer->SetSharedMaterial(red);
    }
    void TearDown() override {
        rt::RenderPipeline::Uninstall();
        TestWorld::TearDown();
        // The context goes last, because GL objects can be released only while their context
        // exists.
        context.reset();
    }

    // The screen's colour at its centre after one frame.
    void RenderCentre(int& r, int& g, int& b) {
        Step();
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        // A failed ASSERT leaves only this helper, and the caller goes on with the colours it
        // passed in. ASSERT also needs a void function, hence the reference parameters.
        ASSERT_TRUE(backend->ReadScreenPixels(rgba, width, height));
        ASSERT_EQ(width, kWidth);
        // Four bytes a pixel, row by row: at 540 x 960 this is (480 * 540 + 270) * 4 = 1037880,
        // the red byte of the centre pixel.
        const std::size_t i = (static_cast<std::size_t>(height / 2) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(width / 2)) *
                              4;
        r = rgba[i];
        g = rgba[i + 1];
        b = rgba[i + 2];
    }

    std::unique_ptr<rt::OffscreenGlContext> context;
    rt::GlRenderBackend* backend = nullptr;
    Game::GameMainCamera* main = nullptr;
};

TEST_F(UICameraPassGlTest, TheReducedSizeSceneReachesTheScreenThroughThePass) {
    // 270 x 480 is smaller than the screen, so the main camera draws into a texture of its own and
    // no longer to the screen.
    main->ApplyRenderSize({kWidth / 2, kHeight / 2});
    ASSERT_NE(main->TargetRenderTexture(), nullptr);

    int r = 0, g = 0, b = 0;
    RenderCentre(r, g, b);
    EXPECT_GT(b, 150) << "without the pass the UI camera's clear colour shows (r " << r << ")";
    EXPECT_LT(r, 80);

    auto feature = std::make_shared<Game::UICameraRenderFeature>();
    rt::RenderPipeline::Get()->AddRendererFeature(kUIRenderer, feature);
    RenderCentre(r, g, b);
    EXPECT_GT(r, 150) << "g " << g << " b " << b;
    EXPECT_LT(g, 80);
    EXPECT_LT(b, 80);
}

}  // namespace
