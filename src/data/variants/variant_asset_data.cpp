/*
 * Turns the loaded path list into a hash set and answers override lookups from it.
 */
#include "data/variants/variant_asset_data.h"

namespace Game {

void VariantAssetData::Init() {
    if (!variantAssetPaths || variantAssetPaths->empty()) return;
    variantAssetPathSet.emplace(variantAssetPaths->begin(), variantAssetPaths->end());
    // A second Init finds no list and returns early, keeping the set.
    variantAssetPaths.reset();
}

bool VariantAssetData::ContainAsset(const std::string& relativePath) const {
    if (relativePath.empty() || !variantAssetPathSet) return false;
    return variantAssetPathSet->contains(relativePath);
}

}  // namespace Game
