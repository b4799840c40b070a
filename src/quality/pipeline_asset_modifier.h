#pragma once

#include "platform/rendering/render_pipeline_settings.h"

namespace Game {

// Read-write access to the render pipeline's settings for the quality levels: render scale and HDR
// directly, the two shadow switches through the handles of their stored names
// ("m_MainLightShadowsSupported", "m_SoftShadowsSupported"), looked up once here. Does not own the
// settings, which must outlive it. Main thread only.
class PipelineAssetModifier {
public:
    explicit PipelineAssetModifier(rt::RenderPipelineSettings& asset);

    // The settings this modifier writes.
    const rt::RenderPipelineSettings* Asset() const { return asset; }

    // Fraction of the screen size screen cameras render at (the backend clamps it to 0.1 .. 2).
    float RenderScale() const { return asset->renderScale; }
    void SetRenderScale(float value) { asset->renderScale = value; }
    bool HDR() const { return asset->supportsHDR; }
    void SetHDR(bool value) { asset->supportsHDR = value; }
    // Main-light shadows supported.
    bool Shadow() const { return *mainLightShadowsSupported; }
    void SetShadow(bool value) { *mainLightShadowsSupported = value; }
    // Filtered shadow edges supported.
    bool SoftShadow() const { return *softShadowsSupported; }
    void SetSoftShadow(bool value) { *softShadowsSupported = value; }

private:
    rt::RenderPipelineSettings* asset;
    bool* mainLightShadowsSupported;
    bool* softShadowsSupported;
};

}  // namespace Game
