#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/screen.h"
#include "platform/rendering.h"
#include "platform/rendering/gl/gl_render_backend.h"
#include "platform/rendering/gl/offscreen_gl_context.h"
#include "platform/rendering/gl/png_writer.h"

namespace test {

struct Rgb {
    int r, g, b;
};

// The game's camera set-up for UI pixel tests, rendered off screen through the pipeline and the GL
// backend: a main camera over a blue clear colour with a green box filling the middle, and a UI camera
// stacked on it as an overlay that sees only its canvases. Set BUSGAME_GL_TEST_DUMP to a folder to
// keep each checked image. Open() answers false, with the reason, where no GL context can be made.
class OffscreenUiStage {
public:
    using Spawner = std::function<rt::GameObject*(const std::string&)>;

    bool Open(rt::Engine& engine, int width, int height, std::string& whyNot) {
        context_ = rt::OffscreenGlContext::TryCreate(width, height, &whyNot);
        if (context_ == nullptr) return false;
        width_ = width;
        height_ = height;
        rt::Screen::SetSize(width, height);
        auto backend = std::make_unique<rt::GlRenderBackend>();
        backend->SetScreenFramebuffer(context_->framebuffer(), width, height);
        pipeline_ = &rt::RenderPipeline::Install(engine, std::move(backend));
        pipeline_->SetScreenSize(width, height);
        return true;
    }
    // Uninstalls the pipeline before its context goes; call from the fixture's TearDown, before the
    // world shuts down.
    void Close() {
        if (context_ != nullptr) rt::RenderPipeline::Uninstall();
        context_.reset();
    }

    // The main camera and its green box; `uiCamera` becomes its overlay.
    rt::Camera* Build(const Spawner& spawn, rt::Camera& uiCamera) {
        rt::GameObject* main = spawn("MainCamera");
        main->transform()->SetPosition({0, 0, -10});
        auto* camera = main->AddComponent<rt::Camera>();
        camera->SetClearFlags(rt::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 1, 1});
        auto* box = spawn("Box")->AddComponent<rt::MeshRenderer>();
        box->SetMesh(rt::MeshPrimitives::Box({4, 4, 1}));
        auto paint = std::make_shared<rt::Material>("Green", rt::ShadingModel::Unlit);
        paint->SetColor("_BaseColor", {0, 1, 0, 1});
        box->SetSharedMaterial(paint);

        uiCamera.transform()->SetPosition({0, 1000, 0});  // anywhere: it sees only its canvases
        uiCamera.data().renderType = rt::CameraRenderType::Overlay;
        uiCamera.SetCullingMask(0);
        camera->data().cameraStack.push_back(&uiCamera);
        return camera;
    }

    // Reads the last frame (after the caller stepped it), keeping it as `dumpName`.png when asked.
    void Read(const std::string& dumpName) {
        int width = 0, height = 0;
        ASSERT_TRUE(pipeline_->backend().ReadScreenPixels(pixels_, width, height));
        if (const char* folder = std::getenv("BUSGAME_GL_TEST_DUMP"))
            rt::WritePng(std::string(folder) + "/" + dumpName + ".png", pixels_, width, height);
    }
    // Pixel of the last read frame, rows from the top.
    Rgb At(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    rt::RenderPipeline& pipeline() { return *pipeline_; }

private:
    std::unique_ptr<rt::OffscreenGlContext> context_;
    rt::RenderPipeline* pipeline_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace test
