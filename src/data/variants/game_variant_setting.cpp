/*
 * Decides which variant applies and stores the answer through GameDataSystem, so later calls
 * repeat it until variantVersion changes or the stored name is no longer listed. When a new draw
 * is needed, DrawTotal gives its upper end and ConfigForDraw maps the number to a config, or to
 * null for the default.
 */
#include "data/variants/game_variant_setting.h"

#include "core/game_logic_exception.h"
#include "data/save/game_data_system.h"
#include "platform/engine/random.h"

namespace Game {

bool GameVariantSetting::CheckIsUseVariant(std::optional<VariantConfig>& variantConfig) const {
    // Cleared first, so a false return or an exception never leaves an earlier config behind.
    variantConfig.reset();
    if (!variantConfigs || variantConfigs->empty()) return false;

    GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr)
        throw GameLogicException("GameVariantSetting.CheckIsUseVariant needs GameDataSystem");

    if (data->VariantVersion() == variantVersion) {
        // A stored default is a settled answer too, and is not drawn again under the same version.
        if (data->VariantName() == kDefaultVariantName) return false;
        for (const VariantConfig& config : *variantConfigs) {
            if (config.Name() == data->VariantName()) {
                variantConfig = config;
                return true;
            }
        }
        // The stored variant was withdrawn: draw again under the same version.
    } else {
        data->SetVariantVersion(variantVersion);
    }

    // Range(int, int) excludes its upper end; the draw includes DrawTotal().
    const VariantConfig* chosen = ConfigForDraw(rt::Random::Range(0, DrawTotal() + 1));
    if (chosen == nullptr) {
        data->SetVariantName(std::string(kDefaultVariantName));
        return false;
    }
    data->SetVariantName(chosen->Name());
    variantConfig = *chosen;
    return true;
}

int GameVariantSetting::DrawTotal() const {
    int total = defaultVariantWeight;
    if (variantConfigs) {
        for (const VariantConfig& config : *variantConfigs) total += config.Weight();
    }
    return total;
}

// Walks the weights as consecutive ranges, the default's first. With a default weight of 50 and
// configs of 30 and 20, draws 0 to 50 give null, 51 to 80 the first config and 81 to 100 the
// second.
const GameVariantSetting::VariantConfig* GameVariantSetting::ConfigForDraw(int r) const {
    int a = r - defaultVariantWeight;
    if (a <= 0 || !variantConfigs) return nullptr;
    for (const VariantConfig& config : *variantConfigs) {
        a -= config.Weight();
        if (a <= 0) return &config;
    }
    return nullptr;
}

}  // namespace Game
