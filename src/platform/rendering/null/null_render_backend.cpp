/*
 * Walks a frame's camera stacks and calls the queued passes in the order a drawing backend would,
 * while the device operations are stubs. Render hands each base view, then its overlays, to
 * RunPasses. The context made there points back at this backend, so a pass's command buffers end
 * in the empty Execute.
 */
#include "platform/rendering/null/null_render_backend.h"

namespace rt {

void NullRenderBackend::Render(const FrameDescription& frame) {
    for (const CameraStackDescription& stack : frame.stacks) {
        RunPasses(stack.base);
        for (const CameraView& overlay : stack.overlays) RunPasses(overlay);
    }
}

void NullRenderBackend::RunPasses(const CameraView& view) {
    RenderContext context(*this);
    // Set-up finishes for the whole list before the first Execute, and renderPassEvent is read
    // only afterwards, so a pass may still choose its event here.
    for (ScriptableRenderPass* pass : view.passes) pass->OnCameraSetup(view.renderingData);
    // Passes run at their events, in queue order within one event.
    for (RenderPassEvent event :
         {RenderPassEvent::BeforeRenderingOpaques, RenderPassEvent::AfterRenderingTransparents}) {
        for (ScriptableRenderPass* pass : view.passes) {
            if (pass->renderPassEvent == event) pass->Execute(context, view.renderingData);
        }
    }
    for (ScriptableRenderPass* pass : view.passes) pass->OnCameraCleanup();
}

bool NullRenderBackend::CreateRenderTexture(RenderTexture& texture) {
    texture.backendHandle = nextHandle_++;
    return true;
}

void NullRenderBackend::ReleaseRenderTexture(RenderTexture& texture) {
    texture.backendHandle = 0;
}

void NullRenderBackend::Execute(const CommandBuffer& /*buffer*/) {}

bool NullRenderBackend::ReadScreenPixels(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/,
                                         int& /*height*/) {
    return false;
}

bool NullRenderBackend::ReadTexturePixels(const RenderTexture& /*texture*/,
                                          std::vector<std::uint8_t>& /*rgba*/) {
    return false;
}

}  // namespace rt
