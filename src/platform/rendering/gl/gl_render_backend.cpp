/*
 * Turns one FrameDescription into GL draws. Render first picks a buffer for each camera stack,
 * then draws the stacks in order through RenderStack and RenderView, copies a scaled image to the
 * screen if one was used, and puts the canvases on top. The members frame_, currentTarget_,
 * viewport_, currentLit_ and drawOrder_ carry the state of the view being drawn, so the drawing
 * helpers only make sense inside RenderView. Renderer passes call back in through Execute, whose
 * blits and clears find their destination from the current stack. SetScreenFramebuffer has to be
 * called before a frame can reach the screen.
 */
#include "platform/rendering/gl/gl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/rendering/gl/gl_shader_sources.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"

namespace rt {

namespace {

// Unit 0 belongs to DrawFullscreen's source texture, so a blit in the middle of a view does not
// unbind the shadow map.
constexpr GLenum kShadowTextureUnit = GL_TEXTURE1;

using GlShaderSources::ColorOutput;
using GlShaderSources::LinearRgb;

// An authored colour as a target stores it: HDR targets hold linear light, 8-bit ones display values
// (tone mapped, when an HDR frame draws into them).
Vector3 TargetRgb(const Color& c, ColorOutput output) {
    // Needed for clears, which bypass the shaders and their OUTPUT switch: the colour has to be
    // converted on the CPU to match what the shaders write.
    switch (output) {
        case ColorOutput::Linear:
            return LinearRgb(c);
        case ColorOutput::ToneMapped:
            return GlShaderSources::ToneMapped(LinearRgb(c));
        case ColorOutput::Display:
            break;
    }
    return {c.r, c.g, c.b};
}

}  // namespace

// sky_ is indexed by ColorOutput and fullscreen_ by FullscreenMode, so these initialisers must
// stay in the order of the enum values. depthOnly_ reuses the lit vertex shader on purpose:
// DrawOpaques relies on both giving identical depths.
GlRenderBackend::GlRenderBackend()
    : sky_{MakeSky(ColorOutput::Display), MakeSky(ColorOutput::Linear), MakeSky(ColorOutput::ToneMapped)},
      fullscreen_{GlProgram("fullscreen copy", GlShaderSources::kFullscreenVertex,
                            WithDefines(GlShaderSources::kFullscreenFragment, {{"MODE", 0}}).c_str()),
                  GlProgram("fullscreen tone map", GlShaderSources::kFullscreenVertex,
                            WithDefines(GlShaderSources::kFullscreenFragment, {{"MODE", 1}}).c_str()),
                  GlProgram("fullscreen inverse tone map", GlShaderSources::kFullscreenVertex,
                            WithDefines(GlShaderSources::kFullscreenFragment, {{"MODE", 2}}).c_str())},
      depthOnly_("depth", GlShaderSources::kLitVertex, GlShaderSources::kShadowFragment) {
    // A sampler's unit is stored in the program, so setting it once here is enough for every later
    // DrawFullscreen.
    for (const GlProgram& program : fullscreen_) {
        program.Use();
        GlProgram::Set(program.Uniform("uSource"), 0);
    }
    depthOnlyModel_ = depthOnly_.Uniform("uModel");
    depthOnlyViewProjection_ = depthOnly_.Uniform("uViewProjection");
    glUseProgram(0);
    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes; the sky and the fullscreen draws bind this empty one.
    glGenVertexArrays(1, &emptyVao_);
}

GlRenderBackend::SkyProgram GlRenderBackend::MakeSky(ColorOutput output) {
    // The locations start at -1 and are looked up below, once the program exists to be asked.
    SkyProgram sky{GlProgram("sky", GlShaderSources::kSkyVertex,
                             WithDefines(GlShaderSources::kSkyFragment, {{"OUTPUT", static_cast<int>(output)}}).c_str()),
                   -1, -1, -1, -1, -1};
    sky.inverseViewProjection = sky.program.Uniform("uInverseViewProjection");
    sky.cameraPosition = sky.program.Uniform("uCameraPosition");
    sky.skyTop = sky.program.Uniform("uSkyTop");
    sky.skyHorizon = sky.program.Uniform("uSkyHorizon");
    sky.ground = sky.program.Uniform("uGround");
    return sky;
}

GlRenderBackend::LitProgram& GlRenderBackend::Lit(int shadowMode, bool fog, ColorOutput output) {
    // Gives each combination its own slot: shadow mode 2 with fog and output value 1 is (2 * 2 +
    // 1) * 3 + 1 = 16. Modes run from 0 to 2, so the keys run from 0 to 17.
    const int key = (shadowMode * 2 + (fog ? 1 : 0)) * 3 + static_cast<int>(output);
    std::unique_ptr<LitProgram>& slot = lit_[static_cast<std::size_t>(key)];
    if (slot != nullptr) return *slot;
    auto lit = std::make_unique<LitProgram>();
    lit->program = GlProgram(
        "lit", GlShaderSources::kLitVertex,
        WithDefines(GlShaderSources::kLitFragment,
                    {{"SHADOW_MODE", shadowMode}, {"FOG", fog ? 1 : 0}, {"OUTPUT", static_cast<int>(output)}})
            .c_str());
    const GlProgram& p = lit->program;
    LitUniforms& u = lit->uniforms;
    u.model = p.Uniform("uModel");
    u.normalMatrix = p.Uniform("uNormalMatrix");
    u.viewProjection = p.Uniform("uViewProjection");
    u.lightViewProjection = p.Uniform("uLightViewProjection");
    u.shadowNormalOffset = p.Uniform("uShadowNormalOffset");
    u.baseColor = p.Uniform("uBaseColor");
    u.emission = p.Uniform("uEmission");
    u.unlit = p.Uniform("uUnlit");
    u.receiveShadows = p.Uniform("uReceiveShadows");
    u.toLight = p.Uniform("uToLight");
    u.lightColor = p.Uniform("uLightColor");
    u.ambientSky = p.Uniform("uAmbientSky");
    u.ambientGround = p.Uniform("uAmbientGround");
    u.shadowMap = p.Uniform("uShadowMap");
    u.shadowTexel = p.Uniform("uShadowTexel");
    u.shadowDistance = p.Uniform("uShadowDistance");
    u.cameraPosition = p.Uniform("uCameraPosition");
    u.fogColor = p.Uniform("uFogColor");
    u.fogRange = p.Uniform("uFogRange");
    // Set writes to the program in use, so the new one is made current before its shadow sampler
    // is fixed. The caller's program is replaced only on the call that builds a variant, so
    // callers must call Use themselves.
    p.Use();
    GlProgram::Set(u.shadowMap, static_cast<int>(kShadowTextureUnit - GL_TEXTURE0));
    slot = std::move(lit);
    return *slot;
}

GlRenderBackend::~GlRenderBackend() {
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderBackend::SetScreenFramebuffer(GLuint fbo, int width, int height) {
    // The framebuffer is borrowed, not owned. It has no colour texture to sample (0) and counts as
    // 8-bit, so HDR frames are tone mapped on their way into it.
    screen_ = Target{fbo, 0, width, height, false};
}

// ---- Render textures ----

GlRenderBackend::TextureRecord* GlRenderBackend::Record(const RenderTexture& texture) const {
    // The handle may have been set by another backend, so it is compared with our own records and
    // dereferenced only after a match. The owner check also turns away a handle that was copied to
    // a different RenderTexture.
    auto* record = reinterpret_cast<TextureRecord*>(texture.backendHandle);
    for (const auto& mine : textures_) {
        if (mine.get() == record && record->owner == &texture) return record;
    }
    return nullptr;
}

GlRenderBackend::TextureRecord* GlRenderBackend::RecordOrCreate(RenderTexture& texture) {
    if (TextureRecord* record = Record(texture)) return record;
    // A created texture whose copy an earlier backend made: make ours on first use.
    if (!texture.IsCreated() || !CreateRenderTexture(texture)) return nullptr;
    return Record(texture);
}

bool GlRenderBackend::CreateRenderTexture(RenderTexture& texture) {
    if (Record(texture) != nullptr) return true;
    auto record = std::make_unique<TextureRecord>();
    record->owner = &texture;
    // On failure the record is dropped and the texture's handle is left as it was, so a later call
    // can try again.
    if (!record->target.Ensure(texture.width(), texture.height(),
                               texture.format() == RenderTextureFormat::DefaultHDR, texture.depth())) {
        return false;
    }
    texture.backendHandle = reinterpret_cast<std::uintptr_t>(record.get());
    textures_.push_back(std::move(record));
    return true;
}

void GlRenderBackend::ReleaseRenderTexture(RenderTexture& texture) {
    TextureRecord* record = Record(texture);
    if (record == nullptr) return;
    // Erasing destroys the record and its target, so `record` dangles from here on; clearing the
    // handle makes the texture count as having no copy.
    textures_.erase(
        std::find_if(textures_.begin(), textures_.end(), [&](const auto& r) { return r.get() == record; }));
    texture.backendHandle = 0;
}

GlRenderBackend::Target GlRenderBackend::TargetOf(const GlRenderTarget& target) {
    // A plain snapshot of names and sizes that owns nothing. toneMapped is left at its default,
    // and ChooseStackTarget sets it where needed.
    return Target{target.framebuffer(), target.colorTexture(), target.width(), target.height(), target.hdr()};
}

// ---- Frame ----

void GlRenderBackend::Render(const FrameDescription& frame) {
    // Borrowed for the length of this call and cleared at the end, after which camera colour ids
    // resolve to nothing.
    frame_ = &frame;
    // Every stack's buffer is known before any is drawn, so a pass may copy into a later one.
    stackTargets_.resize(frame.stacks.size());
    bool screenIntermediateUsed = false;
    for (std::size_t i = 0; i < frame.stacks.size(); ++i) {
        stackTargets_[i] = ChooseStackTarget(frame.stacks[i]);
        // Only screen stacks count here; a texture stack has its own framebuffer and needs no copy
        // to the screen.
        screenIntermediateUsed |=
            frame.stacks[i].target == nullptr && stackTargets_[i].draw.fbo != screen_.fbo;
    }
    deferredScreenUi_.clear();
    for (std::size_t i = 0; i < frame.stacks.size(); ++i) RenderStack(frame.stacks[i], stackTargets_[i]);
    // All scaled screen stacks share one intermediate, so this copy runs once, after the last of
    // them. It covers the whole screen, so anything drawn there earlier would be lost.
    if (screenIntermediateUsed) {
        // Upscale (bilinear) and tone map into the screen.
        DrawFullscreen(screenIntermediate_.colorTexture(), screen_,
                       screenIntermediate_.hdr() ? FullscreenMode::ToneMap : FullscreenMode::Copy);
    }
    // These canvases waited for the copy, so they are drawn at the screen's own resolution and are
    // neither scaled nor tone mapped. The list points into `frame`, which must stay alive and
    // unchanged until Render returns.
    for (const CameraView* view : deferredScreenUi_) DrawUiInto(*view, screen_);
    if (!frame.screenUi.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
        glViewport(0, 0, screen_.width, screen_.height);
        // RenderView leaves the scissor set to the last view's rectangle, which would cut off
        // canvases meant for the whole screen.
        glDisable(GL_SCISSOR_TEST);
        ui_.Draw(frame.screenUi,
                 glm::ortho(0.0f, static_cast<float>(screen_.width), 0.0f, static_cast<float>(screen_.height)), false);
    }
    // Called once per frame and after the last draw: it may free device copies, and the eviction
    // age is counted in these calls.
    meshes_.EndFrame();
    ui_.EndFrame();
    glBindVertexArray(0);
    glUseProgram(0);
    frame_ = nullptr;
    currentStackTexture_ = nullptr;
}

GlRenderBackend::StackTarget GlRenderBackend::ChooseStackTarget(const CameraStackDescription& stack) {
    const RenderPipelineSettings& settings = frame_->settings;
    StackTarget result;
    if (stack.target != nullptr) {
        result.texture = RecordOrCreate(*stack.target);
        // texture stays null, which tells RenderStack to skip this stack.
        if (result.texture == nullptr) return result;
        result.texture->target.EnsureDepth();
        result.draw = TargetOf(result.texture->target);
        // In an HDR frame an 8-bit texture is tone mapped by the shaders as they draw, so it needs
        // no float buffer and no extra copy.
        result.draw.toneMapped = settings.supportsHDR && !result.draw.hdr;
    } else if (settings.renderScale != 1.0f) {
        // A 1920 x 1080 screen at scale 0.5 gives 960 x 540, and a scale of 5 is held to 2, giving
        // 3840 x 2160. The floor of one pixel below keeps a tiny screen from rounding to a
        // zero-sized buffer.
        float scale = std::clamp(settings.renderScale, 0.1f, 2.0f);
        int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen_.width) * scale)));
        int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen_.height) * scale)));
        screenIntermediate_.Ensure(width, height, settings.supportsHDR, 24);
        result.draw = TargetOf(screenIntermediate_);
    } else {
        result.draw = screen_;
        // At scale 1 the stack draws straight into the screen, and the shaders do the tone mapping
        // that the final copy would otherwise do.
        result.draw.toneMapped = settings.supportsHDR;
    }
    return result;
}

void GlRenderBackend::RenderStack(const CameraStackDescription& stack, const StackTarget& target) {
    if (stack.target != nullptr && target.texture == nullptr) return;  // no device copy can be made
    // Lets a pass that names this stack's own texture reach the buffer the stack draws into. It is
    // cleared after the last view, so it never refers to a finished stack.
    currentStackTexture_ = stack.target;
    currentStackDraw_ = target.draw;
    deferUi_ = stack.target == nullptr ? target.draw.fbo != screen_.fbo
                                       : target.draw.fbo != target.texture->target.framebuffer();
    deferredUi_.clear();
    RenderView(stack.base, target.draw, true);
    for (const CameraView& overlay : stack.overlays) RenderView(overlay, target.draw, false);
    currentStackTexture_ = nullptr;
    deferUi_ = false;
    if (stack.target == nullptr) {
        // deferredUi_ is emptied at the start of each stack, so the screen's share moves to a list
        // that lasts until the final copy.
        deferredScreenUi_.insert(deferredScreenUi_.end(), deferredUi_.begin(), deferredUi_.end());
        deferredUi_.clear();
    }
    if (target.texture != nullptr && target.draw.fbo != target.texture->target.framebuffer()) {
        // Only what this stack's views covered: other stacks may own the rest of the texture.
        float x0 = stack.base.viewport.x, y0 = stack.base.viewport.y;
        float x1 = x0 + stack.base.viewport.width, y1 = y0 + stack.base.viewport.height;
        for (const CameraView& overlay : stack.overlays) {
            x0 = std::min(x0, overlay.viewport.x);
            y0 = std::min(y0, overlay.viewport.y);
            x1 = std::max(x1, overlay.viewport.x + overlay.viewport.width);
            y1 = std::max(y1, overlay.viewport.y + overlay.viewport.height);
        }
        Rect covered{x0, y0, x1 - x0, y1 - y0};
        DrawFullscreen(target.draw.colorTexture, TargetOf(target.texture->target), FullscreenMode::ToneMap,
                       &covered);
        for (const CameraView* view : deferredUi_) DrawUiInto(*view, TargetOf(target.texture->target));
    }
}

void GlRenderBackend::DrawUiInto(const CameraView& view, const Target& target) {
    const Rect& rect = view.viewport;
    const auto w = static_cast<float>(target.width), h = static_cast<float>(target.height);
    // The rectangle is worked out again from the normalised viewport, because this target can
    // differ in size from the one the view was drawn into. Edges are rounded, not widths, so
    // neighbours meet exactly: two halves of 101 pixels become 0 to 51 and 51 to 101, with no gap
    // or overlap.
    int x0 = std::clamp(static_cast<int>(std::lround(rect.x * w)), 0, target.width);
    int y0 = std::clamp(static_cast<int>(std::lround(rect.y * h)), 0, target.height);
    int x1 = std::clamp(static_cast<int>(std::lround((rect.x + rect.width) * w)), 0, target.width);
    int y1 = std::clamp(static_cast<int>(std::lround((rect.y + rect.height) * h)), 0, target.height);
    if (x1 <= x0 || y1 <= y0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    ui_.Draw(view.ui, view.projection * view.view, target.hdr);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderBackend::RenderView(const CameraView& view, const Target& target, bool base) {
    const FrameDescription& frame = *frame_;
    const RenderingData& data = view.renderingData;
    // Setup runs before any drawing for this view, and both ways out of this method run
    // OnCameraCleanup, so the two calls stay paired. A new early return has to do the same.
    for (ScriptableRenderPass* pass : view.passes) pass->OnCameraSetup(data);

    const bool shadows = view.shadow.enabled;
    // Soft filtering needs both the pipeline setting and the light to ask for it; otherwise an
    // enabled shadow falls back to the hard variant.
    bool soft = shadows && frame.settings.softShadows && frame.mainLight.shadows == LightShadows::Soft;
    // The shadow map draws into its own target, so it comes before BindCurrentView, which then
    // sets the framebuffer, viewport and tests for the view.
    if (shadows) shadowMap_.Render(frame, view, meshes_);

    currentTarget_ = target;
    const Rect& rect = view.viewport;
    int x0 = static_cast<int>(std::lround(rect.x * static_cast<float>(target.width)));
    int y0 = static_cast<int>(std::lround(rect.y * static_cast<float>(target.height)));
    int x1 = static_cast<int>(std::lround((rect.x + rect.width) * static_cast<float>(target.width)));
    int y1 = static_cast<int>(std::lround((rect.y + rect.height) * static_cast<float>(target.height)));
    // Each edge is clamped before the size is taken: x = -0.25 with width 0.5 on 800 pixels gives
    // edges -200 and 200, which become 0 and 200, so the view is 200 pixels wide.
    viewport_[0] = std::clamp(x0, 0, target.width);
    viewport_[1] = std::clamp(y0, 0, target.height);
    viewport_[2] = std::clamp(x1, 0, target.width) - viewport_[0];
    viewport_[3] = std::clamp(y1, 0, target.height) - viewport_[1];
    if (viewport_[2] <= 0 || viewport_[3] <= 0) {
        for (ScriptableRenderPass* pass : view.passes) pass->OnCameraCleanup();
        return;
    }
    BindCurrentView();

    // An overlay draws over the base camera's image, so its own clear flags are ignored and its
    // colour is never cleared.
    CameraClearFlags clear = base ? view.clearFlags : CameraClearFlags::DepthOnly;
    // The sky goes after the opaques, where the depth test leaves only uncovered pixels to shade;
    // but before them when a pass may draw into the cleared image first (a blit would be hidden).
    bool skyFirst = false;
    for (const ScriptableRenderPass* pass : view.passes) {
        skyFirst |= pass->renderPassEvent == RenderPassEvent::BeforeRenderingOpaques;
    }
    // glClear obeys the depth mask, so with writes off the depth clears below would do nothing. It
    // obeys the scissor too, which keeps them inside this view's rectangle.
    glDepthMask(GL_TRUE);
    switch (clear) {
        case CameraClearFlags::Skybox:
            // Colour is not cleared, since the sky fills every pixel that the opaque draws leave
            // open.
            glClear(GL_DEPTH_BUFFER_BIT);
            if (skyFirst) DrawSky(view);
            break;
        case CameraClearFlags::SolidColor: {
            Vector3 c = TargetRgb(view.backgroundColor, target.output());
            glClearColor(c.x, c.y, c.z, view.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::DepthOnly:
            // An overlay of canvases only (the UI camera) tests no depth: clearing it is wasted.
            if (DrawsDepthTested(view)) glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    RunPasses(view, RenderPassEvent::BeforeRenderingOpaques);
    // Sorts the view's draws into the solid, layered and transparent lists that the draw helpers
    // below read, so it must run for each view before them.
    drawOrder_.Build(frame, view);
    // Shadow mode 0 is none, 1 hard and 2 soft. One variant serves all the view's meshes, and
    // per-object differences go through uniforms in DrawMesh.
    currentLit_ = &Lit(shadows ? (soft ? 2 : 1) : 0, frame.environment.fog, currentTarget_.output());
    currentLit_->program.Use();
    SetViewUniforms(view, shadows);
    if (shadows) shadowMap_.Bind(kShadowTextureUnit, soft);
    DrawOpaques(view);
    if (clear == CameraClearFlags::Skybox && !skyFirst) {
        DrawSky(view);
        // DrawSky left its own program in use. Uniform values stay with their program, so the view
        // uniforms set above still hold and only Use is needed.
        currentLit_->program.Use();
    }
    DrawTransparents();
    // Particles come after all transparent meshes and are not sorted among them, so they blend
    // over a transparent mesh even where it is nearer.
    particles_.Draw(frame, view, currentTarget_.output());
    RunPasses(view, RenderPassEvent::AfterRenderingTransparents);
    // Kept for after the final copy when the stack draws through an intermediate. Late passes have
    // already run by now, so their blits do not affect the canvases in either case.
    if (deferUi_ && !view.ui.empty()) {
        deferredUi_.push_back(&view);
    } else {
        ui_.Draw(view.ui, view.projection * view.view, currentTarget_.hdr);
    }
    for (ScriptableRenderPass* pass : view.passes) pass->OnCameraCleanup();
}

bool GlRenderBackend::DrawsDepthTested(const CameraView& view) const {
    if (!view.visibleDraws.empty()) return true;
    // Particles write no depth but are tested against it, so the depth left by the base camera
    // could hide an overlay's particles if it were not cleared.
    return std::any_of(frame_->particles.begin(), frame_->particles.end(), [&](const ParticleBatch& batch) {
        return batch.count > 0 && (batch.layerMask & view.cullingMask) != 0;
    });
}

// Sets all the view state that a fullscreen blit disturbs, which is why RunPasses can call it to
// recover. The depth mask is not included: code that turns it off has to turn it back on.
void GlRenderBackend::BindCurrentView() {
    glBindFramebuffer(GL_FRAMEBUFFER, currentTarget_.fbo);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL, not LESS: the sky sits exactly at the far plane, and the layered draws are shaded at
    // the very depth their first pass wrote.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::RunPasses(const CameraView& view, RenderPassEvent event) {
    bool ran = false;
    for (ScriptableRenderPass* pass : view.passes) {
        if (pass->renderPassEvent != event) continue;
        RenderContext context(*this);
        pass->Execute(context, view.renderingData);
        ran = true;
    }
    if (ran) BindCurrentView();  // blits leave their own target bound
}

void GlRenderBackend::DrawSky(const CameraView& view) {
    const EnvironmentSettings& environment = frame_->environment;
    glDepthMask(GL_FALSE);  // tested at the far plane (LEQUAL), never written
    const SkyProgram& sky = sky_[static_cast<std::size_t>(currentTarget_.output())];
    sky.program.Use();
    GlProgram::Set(sky.inverseViewProjection, glm::inverse(view.projection * view.view));
    GlProgram::Set(sky.cameraPosition, view.position);
    GlProgram::Set(sky.skyTop, LinearRgb(environment.skyTop));
    GlProgram::Set(sky.skyHorizon, LinearRgb(environment.skyHorizon));
    // Below the horizon the sky darkens toward the ground's ambient, for views that show no ground.
    Vector3 ground = glm::mix(LinearRgb(environment.skyHorizon), LinearRgb(environment.ambientGround), 0.5f);
    GlProgram::Set(sky.ground, ground);
    glBindVertexArray(emptyVao_);
    // Three vertices make one triangle that covers the whole view; the shader has no vertex data
    // to read, so the empty vertex array is enough.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// The program of currentLit_ must be in use. The values last for the whole view, so DrawMesh sets
// only what differs per object.
void GlRenderBackend::SetViewUniforms(const CameraView& view, bool shadows) {
    const FrameDescription& frame = *frame_;
    const LitUniforms& u = currentLit_->uniforms;
    const MainLightInfo& light = frame.mainLight;
    GlProgram::Set(u.viewProjection, view.projection * view.view);
    GlProgram::Set(u.cameraPosition, view.position);
    // Without a main light the direction is just a valid unit vector; the black light colour below
    // removes its effect, which leaves the ambient colours.
    Vector3 toLight = light.present ? -glm::normalize(light.direction) : Vector3(0, 1, 0);
    GlProgram::Set(u.toLight, toLight);
    GlProgram::Set(u.lightColor, light.present ? LinearRgb(light.color) * light.intensity : Vector3(0));
    GlProgram::Set(u.ambientSky, LinearRgb(frame.environment.ambientSky));
    GlProgram::Set(u.ambientGround, LinearRgb(frame.environment.ambientGround));
    // Guarded because resolution is 0 in a view without shadows, and the texel size divides by it.
    // A 2048 map gives 1 / 2048.
    if (shadows) {
        GlProgram::Set(u.lightViewProjection, view.shadow.lightViewProjection);
        GlProgram::Set(u.shadowTexel, 1.0f / static_cast<float>(view.shadow.resolution));
        // One and a half texels in metres, so the offset follows the map's fit: 0.04 m texels give
        // 0.06 m.
        GlProgram::Set(u.shadowNormalOffset, view.shadow.texelWorldSize * 1.5f);
        GlProgram::Set(u.shadowDistance, frame.settings.shadowDistance);
    }
    GlProgram::Set(u.fogColor, LinearRgb(frame.environment.fogColor));
    GlProgram::Set(u.fogRange, Vector2(frame.environment.fogStart, frame.environment.fogEnd));
}

void GlRenderBackend::DrawMesh(const DrawItem& item) {
    const GlMeshCache::Entry* mesh = meshes_.Get(*item.mesh);
    // A mesh without vertices or triangles has no device copy and is skipped.
    if (mesh == nullptr) return;
    const LitUniforms& u = currentLit_->uniforms;
    const Material* material = item.material;
    GlProgram::Set(u.model, item.model);
    // Normals need the inverse transpose to stay perpendicular under uneven scale: a model
    // stretched by 2 along x scales the normals' x by 0.5.
    GlProgram::Set(u.normalMatrix, glm::inverseTranspose(glm::mat3(item.model)));
    // An object without a material is drawn white, lit and without emission.
    Color base = material != nullptr ? material->GetColor("_BaseColor") : Color{1, 1, 1, 1};
    Vector3 linearBase = LinearRgb(base);
    // Alpha is an opacity, not a light value, so it skips the conversion to linear.
    GlProgram::Set(u.baseColor, Color{linearBase.x, linearBase.y, linearBase.z, base.a});
    GlProgram::Set(u.emission,
                   material != nullptr ? LinearRgb(material->GetColor("_EmissionColor")) : Vector3(0));
    GlProgram::Set(u.unlit, material != nullptr && material->shading() == ShadingModel::Unlit ? 1.0f : 0.0f);
    GlProgram::Set(u.receiveShadows, item.receiveShadows ? 1.0f : 0.0f);
    glBindVertexArray(mesh->vao);
    // The null pointer is an offset of 0 into the index buffer held by the vertex array; the type
    // must match the 32-bit indices the cache uploads.
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderBackend::DrawOpaques(const CameraView& view) {
    // Solid meshes go first, so their depth already hides covered parts of the layered ground in
    // both of its passes.
    for (const std::uint32_t index : drawOrder_.solid) DrawMesh(frame_->draws[index]);
    if (drawOrder_.layered.empty()) return;
    // The layered ground lies in several coats (grass, kerb, road, markings): their depth first, so each
    // pixel is shaded once, by its top coat. The same vertex program gives the same depths; where two
    // coats tie, the later one still wins (LEQUAL), as without this pass.
    depthOnly_.Use();
    GlProgram::Set(depthOnlyViewProjection_, view.projection * view.view);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const std::uint32_t index : drawOrder_.layered) {
        const DrawItem& item = frame_->draws[index];
        const GlMeshCache::Entry* mesh = meshes_.Get(*item.mesh);
        if (mesh == nullptr) continue;
        GlProgram::Set(depthOnlyModel_, item.model);
        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // Colour writes must be back on before shading, and before any later clear, since glClear
    // obeys this mask as well.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    currentLit_->program.Use();
    for (const std::uint32_t index : drawOrder_.layered) DrawMesh(frame_->draws[index]);
}

void GlRenderBackend::DrawTransparents() {
    if (drawOrder_.transparent.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Tested against the opaque depth but not written, so one transparent mesh never hides
    // another. What overlaps what then depends on the order of the list alone.
    glDepthMask(GL_FALSE);
    for (const std::uint32_t index : drawOrder_.transparent) DrawMesh(frame_->draws[index]);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- Commands and copies ----

void GlRenderBackend::Execute(const CommandBuffer& buffer) {
    for (const CommandBuffer::Command& command : buffer.commands()) {
        // A blit without a source is dropped, and so is a command whose destination cannot be
        // resolved; the commands after it still run.
        if (command.kind == CommandBuffer::Kind::Blit && command.source == nullptr) continue;
        Target destination;
        if (!ResolveDestination(command.destination, destination)) continue;
        switch (command.kind) {
            case CommandBuffer::Kind::Blit:
                BlitInto(*command.source, destination);
                break;
            case CommandBuffer::Kind::Clear:
                ClearTarget(destination, command.color);
                break;
        }
    }
}

bool GlRenderBackend::ResolveDestination(const RenderTargetIdentifier& id, Target& destination) {
    // Tested before the general texture case, so that while a stack is being drawn its texture
    // stands for the buffer in use.
    if (id.texture != nullptr && id.texture == currentStackTexture_) {
        destination = currentStackDraw_;  // the stack draws through an intermediate: write there
        return true;
    }
    if (id.texture != nullptr) {
        TextureRecord* record = RecordOrCreate(*id.texture);
        if (record == nullptr) return false;
        destination = TargetOf(record->target);
        return true;
    }
    // A camera colour target id names a stack of the frame being drawn; outside one it names nothing.
    if (frame_ == nullptr || id.cameraTarget < 0 || id.cameraTarget >= static_cast<int>(stackTargets_.size()))
        return false;
    destination = stackTargets_[static_cast<std::size_t>(id.cameraTarget)].draw;
    return destination.fbo != 0 || destination.width != 0;  // a stack whose texture could not be made
}

void GlRenderBackend::BlitInto(RenderTexture& sourceTexture, const Target& destination) {
    TextureRecord* source = RecordOrCreate(sourceTexture);
    if (source == nullptr) return;
    if (destination.fbo == source->target.framebuffer()) return;  // a texture cannot feed itself
    FullscreenMode mode = FullscreenMode::Copy;
    // Brightness has to survive a change of format: HDR into 8-bit is tone mapped, 8-bit into HDR
    // goes through the inverse, and equal kinds are copied as they are.
    if (source->target.hdr() && !destination.hdr) mode = FullscreenMode::ToneMap;
    if (!source->target.hdr() && destination.hdr) mode = FullscreenMode::InverseToneMap;
    // With no region given, the source is stretched over the whole destination, whatever the two
    // sizes are.
    DrawFullscreen(source->target.colorTexture(), destination, mode);
}

void GlRenderBackend::ClearTarget(const Target& target, const Color& color) {
    // Only the draw binding changes, so only it is put back; the scissor and depth mask a view set
    // up must not limit the clear, and are put back too.
    GLint previousDraw = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Vector3 c = TargetRgb(color, target.output());
    glClearColor(c.x, c.y, c.z, color.a);
    // 1.0 is the far plane, so anything drawn afterwards passes the LEQUAL test.
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glDepthMask(depthMask);
    if (scissor == GL_TRUE) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
}

// Leaves the destination bound, the depth test and blending off, and its own program in use. A
// caller in the middle of a view needs BindCurrentView and its own program afterwards; RunPasses
// and RenderView see to that.
void GlRenderBackend::DrawFullscreen(GLuint sourceTexture, const Target& destination, FullscreenMode mode,
                                     const Rect* region) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination.fbo);
    glViewport(0, 0, destination.width, destination.height);
    if (region != nullptr) {
        float w = static_cast<float>(destination.width), h = static_cast<float>(destination.height);
        int x = static_cast<int>(std::lround(region->x * w)),
            y = static_cast<int>(std::lround(region->y * h));
        glScissor(x, y, static_cast<int>(std::lround((region->x + region->width) * w)) - x,
                  static_cast<int>(std::lround((region->y + region->height) * h)) - y);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    fullscreen_[static_cast<std::size_t>(mode)].Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Turned back on here because BindCurrentView does not touch the mask, and the next depth
    // clear depends on it.
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::ReadFramebuffer(GLuint fbo, int width, int height, std::vector<std::uint8_t>& rgba) {
    std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Framebuffer 0 is the window's own, where the frame just drawn is in the back buffer until it
    // is swapped.
    if (fbo == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom.
    for (int y = 0; y < height / 2; ++y) {
        // Swaps rows from the outside in: with 5 rows, 0 trades with 4 and 1 with 3, while row 2
        // stays, so an odd height needs no special case.
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(row * y),
                         rgba.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                         rgba.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
    }
}

bool GlRenderBackend::ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // False until SetScreenFramebuffer has given a real size; the outputs are then left untouched.
    if (screen_.width <= 0 || screen_.height <= 0) return false;
    width = screen_.width;
    height = screen_.height;
    ReadFramebuffer(screen_.fbo, width, height, rgba);
    return true;
}

bool GlRenderBackend::ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) {
    // Looks the copy up without making one, so a texture this backend has not created gives false,
    // not a blank image.
    TextureRecord* record = Record(texture);
    if (record == nullptr) return false;
    const GlRenderTarget& target = record->target;
    if (!target.hdr()) {
        ReadFramebuffer(target.framebuffer(), target.width(), target.height(), rgba);
        return true;
    }
    // An HDR texture is first tone mapped into an 8-bit scratch target, so the bytes hold display
    // values like those of an 8-bit texture. This rebinds the framebuffer and changes draw state,
    // so it does not belong in the middle of a view.
    readback_.Ensure(target.width(), target.height(), false, 0);
    DrawFullscreen(target.colorTexture(), TargetOf(readback_), FullscreenMode::ToneMap);
    ReadFramebuffer(readback_.framebuffer(), target.width(), target.height(), rgba);
    return true;
}

}  // namespace rt
