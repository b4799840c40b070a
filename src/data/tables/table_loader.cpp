/*
 * Loads table files strictly one after another, and unloads each asset once its parser has
 * returned or thrown.
 */
#include "data/tables/table_loader.h"

#include "data/resource_utility.h"
#include "data/tables/byte_reader.h"
#include "platform/framework/assets/text_asset.h"

namespace Game {

// Taking registry by value keeps it in the coroutine's frame, so the loop's references stay valid
// across each co_await.
rt::Task<void> TableLoader::LoadTables(Registry registry) {
    for (const auto& [name, parse] : registry) {
        rt::TextAsset* asset =
            co_await ResourceUtility::LoadAssetAsync<rt::TextAsset>("Table/" + name + ".bytes", true);
        try {
            parse(Table::AsBytes(asset->bytes()));
        } catch (...) {
            ResourceUtility::UnLoadAsset(asset);
            throw;
        }
        ResourceUtility::UnLoadAsset(asset);
    }
}

}  // namespace Game
