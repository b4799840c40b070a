/*
 * Loads each requested prefab once and holds it until the keeper is destroyed. An entry's loadId
 * marks a load under way; the callback clears it and stores the asset, and the destructor reads
 * both fields to undo the stage reached.
 */
#include "entity/entity_asset_keeper.h"

#include <algorithm>

#include "data/asset_path_utility.h"
#include "data/resource_utility.h"
#include "platform/framework/assets/object_tree_asset.h"

namespace Game {

EntityAssetKeeper::~EntityAssetKeeper() {
    for (const Kept& entry : kept) {
        if (entry.loadId >= 0) ResourceUtility::TryStopLoadingResource(entry.loadId);
        ResourceUtility::UnLoadAsset(entry.asset);
    }
}

void EntityAssetKeeper::Keep(const std::string& entityAssetPath) {
    if (std::ranges::any_of(kept,
                            [&](const Kept& entry) { return entry.entityAssetPath == entityAssetPath; }))
        return;
    // The callback finds its entry by index because a later Keep may grow the vector and move its
    // entries; none is erased, so the index stays right.
    const std::size_t index = kept.size();
    kept.push_back(Kept{entityAssetPath});
    // The load is withdrawn by the destructor, so the callback never outlives this keeper.
    kept[index].loadId = ResourceUtility::LoadAssetWithAbsolutePath<rt::ObjectTreeAsset>(
        AssetPathUtility::GetEntityAssetPath(entityAssetPath), [this, index](rt::ObjectTreeAsset* asset) {
            kept[index].loadId = -1;
            kept[index].asset = asset;
        });
}

}  // namespace Game
