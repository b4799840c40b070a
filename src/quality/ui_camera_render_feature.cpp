/*
 * Queues a blit pass for the camera being rendered and, when the pass executes, copies the main
 * camera's off-screen texture into that camera's target. AddRenderPasses stores the target that
 * Execute later reads, and one pass object is reused for each camera.
 */
#include "quality/ui_camera_render_feature.h"

#include "camera/game_main_camera.h"

namespace Game {

void UICameraRenderFeature::Create() {
    // A repeated call keeps the existing pass, because the renderer is handed a raw pointer to it.
    if (customPass == nullptr) customPass = std::make_unique<CustomRenderPass>();
    customPass->renderPassEvent = rt::RenderPassEvent::BeforeRenderingOpaques;
}

void UICameraRenderFeature::AddRenderPasses(rt::ScriptableRenderer& renderer,
                                            const rt::RenderingData& /*data*/) {
    if (customPass == nullptr) return;
    customPass->sourceRenderTargetIdentifier = renderer.cameraColorTarget();
    renderer.EnqueuePass(customPass.get());
}

void UICameraRenderFeature::CustomRenderPass::Execute(rt::RenderContext& context,
                                                      const rt::RenderingData& /*data*/) {
    const GameMainCamera* main = GameMainCamera::Current();
    // A null texture means the main camera draws directly, so there is nothing to copy.
    if (main == nullptr || main->TargetRenderTexture() == nullptr) return;

    rt::CommandBuffer* cmd = rt::CommandBufferPool::Get(PassName);
    {
        rt::ProfilingScope scope(cmd, customProfilingSampler);
        cmd->Blit(main->TargetRenderTexture(), sourceRenderTargetIdentifier);
    }
    context.ExecuteCommandBuffer(*cmd);
    rt::CommandBufferPool::Release(cmd);
}

}  // namespace Game
