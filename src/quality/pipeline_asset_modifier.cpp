/*
 * Looks up both shadow switches by name at construction, so later reads and writes go straight
 * through the stored pointers.
 */
#include "quality/pipeline_asset_modifier.h"

#include <stdexcept>

namespace Game {

namespace {

bool* RequireFlag(rt::RenderPipelineSettings& asset, const char* name) {
    bool* flag = asset.FindFlag(name);
    // Failing here means a constructed modifier holds no null switch pointer.
    if (flag == nullptr) throw std::logic_error(std::string("render pipeline settings have no ") + name);
    return flag;
}

}  // namespace

PipelineAssetModifier::PipelineAssetModifier(rt::RenderPipelineSettings& asset)
    : asset(&asset),
      mainLightShadowsSupported(RequireFlag(asset, "m_MainLightShadowsSupported")),
      softShadowsSupported(RequireFlag(asset, "m_SoftShadowsSupported")) {}

}  // namespace Game
