/*
 * Keeps at most one pipeline in a static slot and, at each render phase, turns the live scene into
 * a single reused FrameDescription for the backend. RenderFrame fixes the order: sizes, settings
 * and light first, then draws, canvas preparation, cameras with their features' passes and
 * canvases, culling, screen canvases, and last the backend. The description borrows raw pointers
 * to meshes, materials, cameras and canvases, so they must outlive its use. Uninstalling can start
 * from a caller, from a new Install or from the engine dropping its hooks; engine_ tells these
 * paths apart.
 */
#include "platform/rendering/render_pipeline.h"

#include <algorithm>

#include "platform/engine/engine_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/null/null_render_backend.h"
#include "platform/rendering/particle_system.h"
#include "platform/rendering/view_culling.h"

namespace rt {

namespace {
std::unique_ptr<RenderPipeline>& Installed() {
    static std::unique_ptr<RenderPipeline> pipeline;
    return pipeline;
}
}  // namespace

// Captured by the render hook. The engine drops its hooks when it is destroyed, and with them this:
// a pipeline still bound to that engine is uninstalled then, so it never outlives its engine.
struct RenderPipeline::EngineBinding {
    // Compared by address with the installed pipeline's engine_, so a binding left from an earlier
    // engine cannot remove a newer engine's pipeline.
    Engine* engine;
    explicit EngineBinding(Engine* e) : engine(e) {}
    EngineBinding(const EngineBinding&) = delete;
    EngineBinding& operator=(const EngineBinding&) = delete;
    // Runs when the last copy of the hook's lambda is destroyed. If Uninstall started the removal,
    // engine_ is already null and this returns early; otherwise the engine itself is dropping the
    // hook and the pipeline goes with it.
    ~EngineBinding() {
        RenderPipeline* pipeline = Installed().get();
        if (pipeline == nullptr || pipeline->engine_ != engine) return;
        pipeline->engine_ = nullptr;  // its hooks are gone already
        Uninstall();
    }
};

RenderPipeline* RenderPipeline::Get() {
    return Installed().get();
}

RenderPipeline& RenderPipeline::Install(Engine& engine, std::unique_ptr<RenderBackend> backend) {
    // The old pipeline goes first, while it is still in the slot, so that its hook is removed and
    // its textures let go of its backend before a new one takes over.
    Uninstall();
    auto pipeline = std::make_unique<RenderPipeline>();
    pipeline->backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    pipeline->engine_ = &engine;
    // The reference is to the heap object, so it stays valid after the unique_ptr moves into the
    // slot.
    RenderPipeline& installed = *(Installed() = std::move(pipeline));
    // Shared because the binding cannot be copied: copies of the lambda hold the same one, and its
    // destructor runs once, with the last of them.
    auto binding = std::make_shared<EngineBinding>(&engine);
    installed.hookId_ = engine.AddHook(FramePhase::Render, "RenderPipeline", [binding] {
        if (RenderPipeline* current = Get()) current->RenderFrame();
    });
    return installed;
}

// Does nothing when no pipeline is installed. Otherwise the hook goes first, then the device
// copies, then the pipeline with its backend.
void RenderPipeline::Uninstall() {
    std::unique_ptr<RenderPipeline>& slot = Installed();
    if (!slot) return;
    RenderPipeline* pipeline = slot.get();
    if (Engine* engine = pipeline->engine_) {
        pipeline->engine_ = nullptr;  // so the binding released with the hook does nothing more
        engine->RemoveHook(pipeline->hookId_);
    }
    // Must come before the reset: textures created by this backend hold its address, which would
    // dangle once the backend is destroyed.
    RenderTexture::ForgetDeviceCopies(*pipeline->backend_);
    slot.reset();
}

void RenderPipeline::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    screenSizeSet_ = true;
}

// Without an explicit size the engine's Screen is asked at each call, so a change there shows in
// the next frame.
int RenderPipeline::screenWidth() const {
    return screenSizeSet_ ? screenWidth_ : Screen::width();
}
int RenderPipeline::screenHeight() const {
    return screenSizeSet_ ? screenHeight_ : Screen::height();
}

void RenderPipeline::AddRendererFeature(int rendererIndex,
                                        std::shared_ptr<ScriptableRendererFeature> feature) {
    // A negative index or a null feature is ignored.
    if (rendererIndex < 0 || !feature) return;
    // Lists are created up to the index: adding to renderer 2 when there are none makes three
    // lists, with 0 and 1 empty.
    if (features_.size() <= static_cast<size_t>(rendererIndex))
        features_.resize(static_cast<size_t>(rendererIndex) + 1);
    // Called before the push, which moves the pointer away.
    feature->Create();
    features_[static_cast<size_t>(rendererIndex)].push_back(std::move(feature));
}

// Drops each entry holding this feature. The renderer's list stays even when empty, so the indices
// of the other renderers don't shift.
void RenderPipeline::RemoveRendererFeature(int rendererIndex, const ScriptableRendererFeature* feature) {
    if (rendererIndex < 0 || static_cast<size_t>(rendererIndex) >= features_.size()) return;
    auto& list = features_[static_cast<size_t>(rendererIndex)];
    list.erase(
        std::remove_if(list.begin(), list.end(), [feature](const auto& f) { return f.get() == feature; }),
        list.end());
}

void RenderPipeline::RenderFrame() {
    frame_.screenWidth = screenWidth();
    frame_.screenHeight = screenHeight();
    frame_.settings = settings_;
    frame_.environment = environment_;
    // Reset first, because the description is reused: without a main light, last frame's would
    // otherwise remain.
    frame_.mainLight = MainLightInfo{};
    if (const Light* light = Light::Main()) {
        frame_.mainLight.present = true;
        frame_.mainLight.direction = light->transform()->forward();
        frame_.mainLight.color = light->color();
        frame_.mainLight.intensity = light->intensity();
        frame_.mainLight.shadows = light->shadows();
    }
    GatherDraws();
    // Canvases lay out and rebuild before any view takes them.
    for (UiDrawSource* source : UiDrawSource::All()) source->PrepareDraw();
    GatherCameras();
    // Needs both the draws and the views complete, as the culled lists are indices into
    // frame_.draws.
    CullViews(frame_);
    GatherUi(nullptr, frame_.screenUi);
    backend_->Render(frame_);
}

void RenderPipeline::GatherDraws() {
    // Cleared before the early return, so turning gathering off leaves no stale draws; clear()
    // keeps the capacity for the next frame.
    frame_.draws.clear();
    frame_.particles.clear();
    if (!gathersDraws()) return;
    for (MeshRenderer* renderer : MeshRenderer::All()) {
        const Mesh* mesh = renderer->mesh();
        if (mesh == nullptr || mesh->triangles().empty()) continue;
        const auto& materials = renderer->sharedMaterials();
        // Only the first material slot is used; an empty list or a null first slot falls back to
        // the default material.
        const Material* material =
            materials.empty() || !materials.front() ? &defaultMaterial_ : materials.front().get();
        const GameObject* object = renderer->gameObject();
        DrawItem& item = frame_.draws.emplace_back();
        item.mesh = mesh;
        item.material = material;
        item.model = object->transform()->localToWorldMatrix();
        item.bounds = renderer->worldBounds();
        // The mask keeps the shift within 0..31, since shifting a 32-bit value by more is
        // undefined. Layer 5 gives bit value 32.
        item.layerMask = 1u << (static_cast<unsigned>(object->layer()) & 31u);
        item.castShadows = renderer->castShadows();
        item.receiveShadows = renderer->receiveShadows();
    }
    for (const ParticleSystem* system : ParticleSystem::All()) {
        if (system->particleCount() == 0) continue;
        ParticleBatch& batch = frame_.particles.emplace_back();
        // The batch points at the particle data instead of copying it, so the system must not
        // change its arrays until the backend has rendered.
        batch.positions = system->positions().data();
        batch.sizes = system->sizes().data();
        batch.colors = system->colors().data();
        batch.rotations = system->rotations().data();
        batch.count = system->particleCount();
        batch.layerMask = 1u << (static_cast<unsigned>(system->gameObject()->layer()) & 31u);
    }
}

void RenderPipeline::GatherCameras() {
    baseCameras_.clear();
    for (Camera* camera : Camera::All()) {
        if (camera->data().renderType == CameraRenderType::Base) baseCameras_.push_back(camera);
    }
    // All() is in creation order; an insertion sort by depth keeps that order among equals and, unlike
    // std::stable_sort, needs no buffer (a handful of cameras).
    for (size_t i = 1; i < baseCameras_.size(); ++i) {
        // The strict comparison leaves equal depths in place: cameras A, B, C with depths 1, 0, 0
        // end as B, C, A.
        for (size_t j = i; j > 0 && baseCameras_[j]->depth() < baseCameras_[j - 1]->depth(); --j)
            std::swap(baseCameras_[j], baseCameras_[j - 1]);
    }
    // Surviving stacks keep their contents and buffers, so the loop below must overwrite what it
    // doesn't want carried over.
    frame_.stacks.resize(baseCameras_.size());
    for (size_t i = 0; i < baseCameras_.size(); ++i) {
        Camera& base = *baseCameras_[i];
        CameraStackDescription& stack = frame_.stacks[i];
        stack.target = base.targetTexture();
        RenderTargetIdentifier colorTarget;
        if (stack.target != nullptr) {
            colorTarget.texture = stack.target;
        } else {
            // Screen cameras are told apart by their place in depth order, and the overlays of a
            // stack share its number.
            colorTarget.cameraTarget = static_cast<int>(i);
        }
        // Overlays draw into the base's target, so they take its size; the screen's is scaled.
        Vector2 targetSize = base.TargetSize();
        // A 1080 x 1920 screen at scale 0.5 draws at 540 x 960. Texture targets keep their own
        // size.
        if (stack.target == nullptr) targetSize *= std::clamp(settings_.renderScale, 0.1f, 2.0f);
        auto pixelsOf = [&targetSize](const Camera& camera) {
            Rect r = camera.rect();
            return Vector2(std::max(r.width * targetSize.x, 0.0f), std::max(r.height * targetSize.y, 0.0f));
        };
        FillView(stack.base, base, colorTarget, pixelsOf(base));
        // Counts the overlays accepted so far, which is also the next view slot to fill. Old slots
        // are reused, and the resize after the loop drops leftovers.
        size_t overlays = 0;
        for (const WeakRef<Camera>& ref : base.data().cameraStack) {
            Camera* overlay = ref.Get();
            // Entries without a live camera, disabled cameras and cameras no longer of overlay
            // type are skipped without leaving a gap.
            if (overlay == nullptr || !overlay->isActiveAndEnabled() ||
                overlay->data().renderType != CameraRenderType::Overlay)
                continue;
            if (stack.overlays.size() <= overlays) stack.overlays.emplace_back();
            FillView(stack.overlays[overlays++], *overlay, colorTarget, pixelsOf(*overlay));
        }
        stack.overlays.resize(overlays);
    }
}

void RenderPipeline::FillView(CameraView& view, Camera& camera, const RenderTargetIdentifier& colorTarget,
                              const Vector2& pixelSize) {
    view.camera = &camera;
    view.view = camera.ViewMatrix();
    // The aspect ratio is width over height, 540 x 960 giving 0.5625; an empty view uses 1 to
    // avoid dividing by zero.
    view.projection = camera.ProjectionMatrix(
        pixelSize.x > 0.0f && pixelSize.y > 0.0f ? pixelSize.x / pixelSize.y : 1.0f);
    view.pixelSize = pixelSize;
    view.position = camera.transform()->position();
    view.viewport = camera.rect();
    view.clearFlags = camera.clearFlags();
    view.backgroundColor = camera.backgroundColor();
    view.cullingMask = camera.cullingMask();
    view.farClip = camera.farClipPlane();
    view.renderingData = RenderingData{&camera, colorTarget};
    // All views share renderer_, so its queued passes are copied into this view below, before the
    // next view begins.
    renderer_.BeginCamera(colorTarget);
    int index = camera.rendererIndex();
    // An index without a feature list is allowed: the view just gets no passes from features.
    if (index >= 0 && static_cast<size_t>(index) < features_.size()) {
        for (const auto& feature : features_[static_cast<size_t>(index)]) {
            feature->AddRenderPasses(renderer_, view.renderingData);
        }
    }
    view.passes.assign(renderer_.queued().begin(), renderer_.queued().end());
    GatherUi(&camera, view.ui);
}

void RenderPipeline::GatherUi(const Camera* camera, std::vector<const UiDrawSource*>& out) {
    out.clear();
    for (const UiDrawSource* source : UiDrawSource::All()) {
        // Canvases match by camera address, null meaning the screen. Those without vertices are
        // left out, so PrepareDraw must have run already.
        if (source->drawCamera() != camera || source->vertices().empty()) continue;
        out.push_back(source);
        // Insertion sort: stable (enabling order among equals) and needs no buffer.
        for (size_t j = out.size() - 1; j > 0 && UiDrawsBefore(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
    }
}

}  // namespace rt
