#pragma once

#include <vector>

#include "data/settings/quality_config.h"
#include "platform/framework/assets/setting_asset.h"

namespace Game {

// The quality levels the quality system steps down through, "Setting/QualitySetting.asset".
class QualitySetting : public rt::SettingAsset {
public:
    using QualityConfig = Game::QualityConfig;

    // Starts with the three shipped levels: 45 fps at 1080 px with HDR and shadows, 35 fps at 720 px
    // with shadows, and 1 fps at 480 px without either.
    QualitySetting();

    // In the file's order; the quality system sorts its own copy.
    const std::vector<QualityConfig>& Configs() const { return configs; }
    // How long the frame rate must stay below target before stepping down (s).
    float QualityDegradeCheckTimeThreshold() const { return qualityDegradeCheckTimeThreshold; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("configs", configs);
        v.Field("qualityDegradeCheckTimeThreshold", qualityDegradeCheckTimeThreshold);
    }

private:
    std::vector<QualityConfig> configs;
    float qualityDegradeCheckTimeThreshold = 8;
};

}  // namespace Game
