#pragma once

#include <memory>

#include "platform/rendering/render_passes.h"

namespace Game {

// The UI camera's renderer feature. While the main game camera renders into an off-screen texture
// (reduced quality), its pass copies that texture, scaled, into the colour target of the camera being
// rendered before anything opaque is drawn, and the UI is then drawn over it at full resolution. Put
// it on the renderer the UI camera uses; on the main camera's own renderer it would copy the texture
// onto itself.
class UICameraRenderFeature : public rt::ScriptableRendererFeature {
public:
    // The blit, run at BeforeRenderingOpaques. With the main camera rendering directly (or absent) it
    // does nothing, so the target keeps what the pipeline put there.
    class CustomRenderPass : public rt::ScriptableRenderPass {
    public:
        // Names the command buffer and the profiling sampler.
        static constexpr const char* PassName = "MainGameCameraBlit";

        CustomRenderPass() : customProfilingSampler(PassName) {}

        void Setup(const rt::RenderTargetIdentifier& source) { sourceRenderTargetIdentifier = source; }
        const rt::RenderTargetIdentifier& SourceRenderTargetIdentifier() const {
            return sourceRenderTargetIdentifier;
        }

        void Execute(rt::RenderContext& context, const rt::RenderingData& data) override;

    private:
        friend class UICameraRenderFeature;

        rt::ProfilingSampler customProfilingSampler;
        // The colour target of the camera being rendered: where the copy goes.
        rt::RenderTargetIdentifier sourceRenderTargetIdentifier;
    };

    // Makes the pass (once) and schedules it before opaque objects.
    void Create() override;
    // Each camera drawn with this renderer: points the pass at the camera's colour target, queues it.
    void AddRenderPasses(rt::ScriptableRenderer& renderer, const rt::RenderingData& data) override;

    // Null until Create.
    CustomRenderPass* CustomPass() const { return customPass.get(); }

private:
    std::unique_ptr<CustomRenderPass> customPass;
};

}  // namespace Game
