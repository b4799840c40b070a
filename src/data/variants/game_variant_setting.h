#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/variants/game_variant_logic.h"
#include "platform/framework/assets/setting_asset.h"

namespace Game {

// The split test: the designer-set weights of the default game and of each variant, and the version of
// the assignment. Loaded once at start-up from "Assets/Game/Variants/GameVariantSetting.asset"; a player
// keeps the variant drawn for them until the designers raise `variantVersion`.
class GameVariantSetting : public rt::SettingAsset {
public:
    // One variant of the split test (a plain record inside the setting).
    class VariantConfig {
    public:
        // Stored in the save record and compared exactly.
        const std::string& Name() const { return name; }
        // Folder under "Assets/Game/Variants/"; absent when the designer left it out.
        const std::optional<std::string>& Folder() const { return folder; }
        GameVariantLogic Logic() const { return logic; }
        // Share of the draw (designers keep it at 0 or more).
        int Weight() const { return weight; }

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("name", name);
            v.Field("folder", folder);
            v.Field("logic", logic);
            v.Field("weight", weight);
        }

    private:
        std::string name = "Variant";
        std::optional<std::string> folder;
        GameVariantLogic logic = GameVariantLogic::Default;
        int weight = 100;
    };

    // The name the save record holds for a player who plays the default game.
    static constexpr std::string_view kDefaultVariantName = "Default";

    int VariantVersion() const { return variantVersion; }
    int DefaultVariantWeight() const { return defaultVariantWeight; }
    // The variants in draw order; absent when the designer configured none.
    const std::optional<std::vector<VariantConfig>>& VariantConfigs() const { return variantConfigs; }

    // Decides whether this player plays a variant, keeping the assignment stored in the save record
    // (GameDataSystem) when it was made for the current version and still names a variant, else drawing
    // anew with the engine's random generator and storing the outcome in the record (in memory; it reaches
    // the file with the next save). True with the chosen variant in `variantConfig`; false with it absent
    // for the default game. Without any variant configured the record is left alone. Throws
    // GameLogicException when there is no GameDataSystem to hold the record.
    bool CheckIsUseVariant(std::optional<VariantConfig>& variantConfig) const;

    // The highest draw value: the default weight plus every variant's weight. Draws are uniform over
    // 0 … DrawTotal(), both ends included.
    int DrawTotal() const;
    // The outcome of the draw value `r`: the variant it falls on, or null for the default game. The
    // default game takes 0 … defaultVariantWeight, then each variant the next `weight` values in array
    // order.
    const VariantConfig* ConfigForDraw(int r) const;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("variantVersion", variantVersion);
        v.Field("defaultVariantWeight", defaultVariantWeight);
        v.Field("variantConfigs", variantConfigs);
    }

private:
    int variantVersion = 1;
    int defaultVariantWeight = 100;
    std::optional<std::vector<VariantConfig>> variantConfigs;
};

}  // namespace Game
