#include "quality/pipeline_asset_modifier.h"

#include <gtest/gtest.h>

namespace Game {
namespace {

// Each property lands on its own pipeline switch, the shadow ones through their stored names.
TEST(PipelineAssetModifierTest, EachPropertyWritesItsOwnPipelineSwitch) {
    rt::RenderPipelineSettings settings;
    PipelineAssetModifier modifier(settings);
    EXPECT_EQ(settings.FindFlag("m_SupportsHDR"), nullptr) << "only the shadow switches are looked up";

    modifier.SetShadow(false);
    EXPECT_FALSE(settings.mainLightShadows);
    EXPECT_TRUE(settings.softShadows);
    modifier.SetSoftShadow(false);
    EXPECT_FALSE(settings.softShadows);
    modifier.SetShadow(true);
    EXPECT_TRUE(modifier.Shadow());
    EXPECT_FALSE(modifier.SoftShadow());

    modifier.SetHDR(false);
    modifier.SetRenderScale(0.75f);
    EXPECT_FALSE(settings.supportsHDR);
    EXPECT_FLOAT_EQ(settings.renderScale, 0.75f);
    EXPECT_TRUE(settings.mainLightShadows);
}

}  // namespace
}  // namespace Game
