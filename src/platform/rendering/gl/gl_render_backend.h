#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rendering/gl/gl_mesh_cache.h"
#include "platform/rendering/gl/gl_particle_renderer.h"
#include "platform/rendering/gl/gl_program.h"
#include "platform/rendering/gl/gl_render_target.h"
#include "platform/rendering/gl/gl_shader_sources.h"
#include "platform/rendering/gl/gl_shadow_map.h"
#include "platform/rendering/gl/gl_ui_renderer.h"
#include "platform/rendering/draw_order.h"
#include "platform/rendering/render_backend.h"

namespace rt {

// The OpenGL 3.3 core backend: forward, flat-shaded lighting (lambert from the main light with the
// shadow map the view was fitted with, hemispheric ambient, emission, linear fog, a sky gradient).
// Each view draws only its visibleDraws, in ViewDrawOrder: solid ones nearest first (the depth test
// then spares hidden fragments their shading), the layered ground after a depth pass of its own (one
// shaded coat per pixel), the sky where nothing was drawn, transparent ones
// blended back to front, particles as camera-facing quads, then the canvases the camera draws (alpha
// blended, no depth test); canvases without a camera go over the finished screen image.
// A view drawn through an intermediate (HDR or a render scale) draws its canvases into the final
// 8-bit target once the stack is resolved there, so the UI stays sharp at full resolution and blends
// in display colours.
//
// Targets: a stack renders into its render texture or the screen. Screen stacks at a renderScale other
// than 1 draw into one intermediate of that scale (float when HDR), resolved to the screen once per
// frame with tone mapping; at scale 1 they draw into the screen directly. With HDR on, a stack drawing
// straight into an 8-bit target (the screen, an 8-bit render texture) tone maps each fragment as it is
// written: the same picture as a float buffer tone mapped afterwards, without the buffer and the
// full-screen pass; only blended surfaces mix in display values rather than in linear light.
// HDR buffers hold values before tone mapping and 8-bit ones hold display values; a blit between the
// two kinds converts (tone mapping one way, its inverse the other), so an image looks the same
// wherever it is copied.
//
// Needs a current GL 3.3 core context for its whole life (construction compiles the programs and
// throws std::runtime_error if one fails). Main thread only.
class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // The framebuffer that stands for the screen (0: the window's default one) and its size in
    // pixels. It needs a depth buffer for direct rendering.
    void SetScreenFramebuffer(GLuint fbo, int width, int height);

    void Render(const FrameDescription& frame) override;
    bool CreateRenderTexture(RenderTexture& texture) override;
    void ReleaseRenderTexture(RenderTexture& texture) override;
    void Execute(const CommandBuffer& buffer) override;
    bool ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) override;

private:
    // A colour target a view can draw into. colorTexture is 0 for the screen itself.
    struct Target {
        GLuint fbo = 0;
        GLuint colorTexture = 0;
        int width = 0;
        int height = 0;
        bool hdr = false;
        // 8-bit, drawn by an HDR frame: the programs tone map as they write (see the class comment).
        bool toneMapped = false;

        GlShaderSources::ColorOutput output() const {
            if (hdr) return GlShaderSources::ColorOutput::Linear;
            return toneMapped ? GlShaderSources::ColorOutput::ToneMapped : GlShaderSources::ColorOutput::Display;
        }
    };
    struct TextureRecord {
        const RenderTexture* owner = nullptr;
        GlRenderTarget target;
    };
    // Where a stack draws (its texture, an intermediate, or the screen) and the texture it ends in.
    struct StackTarget {
        Target draw;
        TextureRecord* texture = nullptr;
    };
    enum class FullscreenMode { Copy = 0, ToneMap = 1, InverseToneMap = 2 };

    TextureRecord* Record(const RenderTexture& texture) const;
    TextureRecord* RecordOrCreate(RenderTexture& texture);
    static Target TargetOf(const GlRenderTarget& target);

    StackTarget ChooseStackTarget(const CameraStackDescription& stack);
    void RenderStack(const CameraStackDescription& stack, const StackTarget& target);
    void RenderView(const CameraView& view, const Target& target, bool base);
    void BindCurrentView();
    // True when the view draws anything against the depth buffer (meshes or particles).
    bool DrawsDepthTested(const CameraView& view) const;
    void DrawSky(const CameraView& view);
    void SetViewUniforms(const CameraView& view, bool shadows);
    void DrawMesh(const DrawItem& item);
    void DrawOpaques(const CameraView& view);
    void DrawTransparents();
    void RunPasses(const CameraView& view, RenderPassEvent event);
    // The view's canvases into `target`, in the view's viewport.
    void DrawUiInto(const CameraView& view, const Target& target);
    // Where a command writes: false when the identifier names nothing that can be drawn into.
    bool ResolveDestination(const RenderTargetIdentifier& id, Target& destination);
    void BlitInto(RenderTexture& source, const Target& destination);
    // Colour and depth of the whole target; the previous framebuffer binding is restored.
    void ClearTarget(const Target& target, const Color& color);
    // Draws the source over the whole destination; `region` (normalised) limits what is written.
    void DrawFullscreen(GLuint sourceTexture, const Target& destination, FullscreenMode mode,
                        const Rect* region = nullptr);
    static void ReadFramebuffer(GLuint fbo, int width, int height, std::vector<std::uint8_t>& rgba);

    struct LitUniforms {
        GLint model, normalMatrix, viewProjection, lightViewProjection, shadowNormalOffset;
        GLint baseColor, emission, unlit, receiveShadows, toLight, lightColor, ambientSky, ambientGround;
        GLint shadowMap, shadowTexel, shadowDistance, cameraPosition, fogColor, fogRange;
    };
    // One variant of the lit program: shadow mode (none, hard, soft) x fog x linear output.
    struct LitProgram {
        GlProgram program;
        LitUniforms uniforms{};
    };
    struct SkyProgram {
        GlProgram program;
        GLint inverseViewProjection, cameraPosition, skyTop, skyHorizon, ground;
    };
    static constexpr int kLitVariants = 3 * 2 * 3;

    // The variant for a view, compiled on first use (most runs need two or three of them).
    LitProgram& Lit(int shadowMode, bool fog, GlShaderSources::ColorOutput output);
    static SkyProgram MakeSky(GlShaderSources::ColorOutput output);

    GlMeshCache meshes_;
    GlShadowMap shadowMap_;
    GlParticleRenderer particles_;
    GlUiRenderer ui_;
    std::array<std::unique_ptr<LitProgram>, kLitVariants> lit_;
    LitProgram* currentLit_ = nullptr;  // the variant of the view being drawn
    std::array<SkyProgram, 3> sky_;     // by ColorOutput
    std::array<GlProgram, 3> fullscreen_;  // by FullscreenMode
    GlProgram depthOnly_;  // the lit vertex program, no colour: a depth pass matching the lit one
    GLint depthOnlyModel_ = -1;
    GLint depthOnlyViewProjection_ = -1;
    GLuint emptyVao_ = 0;
    ViewDrawOrder drawOrder_;

    Target screen_;
    GlRenderTarget screenIntermediate_;
    std::vector<std::unique_ptr<TextureRecord>> textures_;
    GlRenderTarget readback_;

    // Per frame: the description being drawn, each stack's buffers (a camera colour target id handed
    // to passes is a stack index), the stack and view being drawn and the view's pixel rect.
    const FrameDescription* frame_ = nullptr;
    std::vector<StackTarget> stackTargets_;
    const RenderTexture* currentStackTexture_ = nullptr;
    Target currentStackDraw_;
    Target currentTarget_;
    int viewport_[4] = {0, 0, 0, 0};
    // Views whose canvases wait for their stack's resolve (true while the stack draws through an
    // intermediate); the screen's wait for the end of the frame.
    bool deferUi_ = false;
    std::vector<const CameraView*> deferredUi_;
    std::vector<const CameraView*> deferredScreenUi_;
};

}  // namespace rt
