/*
 * Fills the default level list, from the highest resolution down to the lowest.
 */
#include "data/settings/quality_setting.h"

namespace Game {

QualitySetting::QualitySetting()
    : configs{QualityConfig(45, 1080, true, true), QualityConfig(35, 720, false, true),
              QualityConfig(1, 480, false, false)} {}

}  // namespace Game
