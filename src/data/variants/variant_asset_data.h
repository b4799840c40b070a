#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/framework/assets/setting_asset.h"

namespace Game {

// The list of assets one variant overrides, at "Assets/Game/Variants/<folder>/VariantAssetData.asset".
// Each entry is a game-relative path ("Setting/QualitySetting.asset", "Entity/Bus/Bus01.prefab"); the
// overriding file sits at the same path under the variant's folder.
class VariantAssetData : public rt::SettingAsset {
public:
    // Indexes the list for lookups and drops it. An absent or empty list builds no index, so the
    // variant overrides nothing.
    void Init();
    // Whether the variant overrides this game-relative path (exact, case-sensitive). False for an empty
    // path and before Init has built an index.
    bool ContainAsset(const std::string& relativePath) const;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("rootFolderName", rootFolderName);
        v.Field("variantAssetPaths", variantAssetPaths);
    }

private:
    std::string rootFolderName;  // where the designers authored the variant; the game never reads it
    std::optional<std::vector<std::string>> variantAssetPaths;
    std::optional<std::unordered_set<std::string>> variantAssetPathSet;
};

}  // namespace Game
