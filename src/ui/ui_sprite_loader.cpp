/*
 * Installs the function that turns an image's sprite path into a sprite, decoding on the first
 * request and answering later ones from a cache. The lambda shares ownership of store and cache,
 * so both live as long as the installed loader.
 */
#include "ui/ui_sprite_loader.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/asset_path_utility.h"
#include "platform/framework/asset_store.h"
#include "platform/framework/assets/sprite_asset.h"
#include "platform/ui/image.h"

namespace Game {

void InstallUiSpriteLoader(const std::filesystem::path& assetRoot) {
    auto store = std::make_shared<rt::AssetStore>(assetRoot);
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<rt::Sprite>, std::less<>>>();
    rt::Image::SetSpriteLoader([store, cache](std::string_view path) -> std::shared_ptr<rt::Sprite> {
        if (auto it = cache->find(path); it != cache->end()) return it->second;
        const std::string assetPath =
            path.starts_with("Assets/") ? std::string(path) : AssetPathUtility::GetSpritePath(std::string(path));
        std::unique_ptr<rt::Asset> asset = rt::SpriteAsset::Type().Decode(store->ReadAll(assetPath), assetPath, *store);
        auto sprite = std::make_shared<rt::Sprite>(static_cast<rt::SpriteAsset&>(*asset).sprite());
        // Keyed by the path as given, so a short name and its full "Assets/" path make two
        // entries. A read or decode that throws stores nothing.
        cache->emplace(std::string(path), sprite);
        return sprite;
    });
}

}  // namespace Game
