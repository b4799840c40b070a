#pragma once

#include <memory>
#include <vector>

#include "platform/rendering/frame_description.h"
#include "platform/rendering/material.h"
#include "platform/rendering/render_backend.h"
#include "platform/rendering/render_passes.h"
#include "platform/rendering/render_pipeline_settings.h"

namespace rt {

class Engine;

// The one render pipeline of the running game: its settings, environment, renderers' features and
// backend. Installed on an engine, it renders at the engine's render phase: gathers the main light,
// the cameras with their features' passes, the canvases each camera draws and (when draws are
// gathered, see gathersDraws) every enabled renderer and particle system into a FrameDescription
// (reused between frames), culls each view's draws and shadow casters (CullViews) and hands it to the
// backend. Without Install nothing renders; a pipeline
// without a backend set uses the null backend. Renderers without a material draw with a white lit
// default one. Once the frame's counts stop changing, gathering allocates nothing.
class RenderPipeline {
public:
    // The installed pipeline, or null.
    static RenderPipeline* Get();

    // Makes a pipeline current and hooks its rendering into the engine's render phase; Uninstall (or
    // engine teardown) removes it and releases the backend.
    static RenderPipeline& Install(Engine& engine, std::unique_ptr<RenderBackend> backend = nullptr);
    static void Uninstall();

    RenderPipelineSettings& settings() { return settings_; }
    EnvironmentSettings& environment() { return environment_; }
    RenderBackend& backend() { return *backend_; }

    // Screen size in pixels that base cameras without a target render to (the window's drawable
    // size; the engine's Screen size headless).
    void SetScreenSize(int width, int height);
    int screenWidth() const;
    int screenHeight() const;

    // Features of renderer `rendererIndex` (cameras pick theirs by Camera::rendererIndex). Create() is
    // called when the feature is added.
    void AddRendererFeature(int rendererIndex, std::shared_ptr<ScriptableRendererFeature> feature);
    void RemoveRendererFeature(int rendererIndex, const ScriptableRendererFeature* feature);

    // Whether frames carry the scene's draws and particles. By default only for a backend that draws
    // them (RenderBackend::DrawsScene): with the null backend a headless frame walks no renderer and
    // rebuilds no spline ribbon. SetGatherDraws(true) asks for them whatever the backend, for callers
    // that read lastFrame() (tests of the gathering); false goes back to the backend's choice.
    bool gathersDraws() const { return gatherDrawsAsked_ || backend_->DrawsScene(); }
    void SetGatherDraws(bool asked) { gatherDrawsAsked_ = asked; }

    // Gathers and renders one frame now (the render phase calls it).
    void RenderFrame();
    // The last description built, for tests.
    const FrameDescription& lastFrame() const { return frame_; }

private:
    struct EngineBinding;

    void GatherDraws();
    void GatherCameras();
    // Fills one view (drawing `pixelSize` pixels) and asks its renderer's features for their passes.
    void FillView(CameraView& view, Camera& camera, const RenderTargetIdentifier& colorTarget,
                  const Vector2& pixelSize);
    // The canvases drawn by `camera` (null: those drawn in screen pixels), in draw order.
    static void GatherUi(const Camera* camera, std::vector<const UiDrawSource*>& out);

    RenderPipelineSettings settings_;
    EnvironmentSettings environment_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::vector<std::shared_ptr<ScriptableRendererFeature>>> features_;
    ScriptableRenderer renderer_;
    FrameDescription frame_;
    // Drawn by renderers without a material.
    Material defaultMaterial_{"Default"};
    std::vector<Camera*> baseCameras_;  // scratch, reused each frame
    bool gatherDrawsAsked_ = false;
    // Until SetScreenSize is called the engine's Screen size is used.
    bool screenSizeSet_ = false;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    Engine* engine_ = nullptr;
    std::uint64_t hookId_ = 0;
};

}  // namespace rt
