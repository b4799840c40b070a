#pragma once

#include <cstdint>
#include <vector>

#include "platform/rendering/render_backend.h"

namespace rt {

// The headless backend: accepts every call and draws nothing. It still runs each view's passes
// (camera set-up, execution with a render context over this backend, clean-up) in stack order, so
// pass logic behaves as it would on the GPU; command buffers (blits, clears) are accepted and dropped.
// It asks for no meshes or particles (DrawsScene is false).
class NullRenderBackend final : public RenderBackend {
public:
    void Render(const FrameDescription& frame) override;
    bool DrawsScene() const override { return false; }
    // Succeeds with a made-up non-zero handle, unique among live textures.
    bool CreateRenderTexture(RenderTexture& texture) override;
    void ReleaseRenderTexture(RenderTexture& texture) override;
    void Execute(const CommandBuffer& buffer) override;
    // No image is kept: both answer false.
    bool ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) override;

private:
    void RunPasses(const CameraView& view);

    std::uintptr_t nextHandle_ = 1;
};

}  // namespace rt
