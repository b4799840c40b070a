#pragma once

#include <cstdint>
#include <vector>

#include "platform/rendering/frame_description.h"
#include "platform/rendering/render_passes.h"
#include "platform/rendering/render_texture.h"

namespace rt {

// What draws a frame: the OpenGL backend in a window or off screen, or the null backend headless.
// Called on the main thread from the engine's render phase.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws the frame. For each view, before it is drawn into its stack's target: Camera set-up of
    // its passes, then the passes at BeforeRenderingOpaques get RenderingData{camera, the colour target
    // the view renders into} and may execute command buffers through a RenderContext over this backend.
    virtual void Render(const FrameDescription& frame) = 0;
    // Whether Render draws the frame's meshes and particles. A backend that does not (the null one)
    // gets a frame without them, so gathering costs nothing per renderer.
    virtual bool DrawsScene() const { return true; }

    // Device copies of render textures. Create fills texture.backendHandle (non-zero) on success.
    virtual bool CreateRenderTexture(RenderTexture& texture) = 0;
    virtual void ReleaseRenderTexture(RenderTexture& texture) = 0;

    // Runs recorded commands now (called by RenderContext during a pass).
    virtual void Execute(const CommandBuffer& buffer) = 0;

    // The last finished frame's screen image, RGBA8, rows from the top. False when this backend keeps
    // no image (the null backend).
    virtual bool ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // A render texture's colour as RGBA8 (tone mapped if HDR), rows from the top.
    virtual bool ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) = 0;
};

}  // namespace rt
