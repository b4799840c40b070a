#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/framework/asset_store.h"
#include "platform/framework/assets/sprite_asset.h"
#include "platform/ui/image.h"

namespace test {

// Lets prefabs name the committed UI sprites as the game's forms do ("Coin" is
// Assets/Game/UI/Sprites/Coin.png with its slicing sidecar), each decoded once from the asset store
// at `assetRoot` (the folder holding "Game/"). A name with no sprite fails the load that names it.
// Undo with rt::Image::SetSpriteLoader({}).
inline void InstallGameSpriteLoader(const std::filesystem::path& assetRoot) {
    auto store = std::make_shared<rt::AssetStore>(assetRoot);
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<rt::Sprite>, std::less<>>>();
    rt::Image::SetSpriteLoader([store, cache](std::string_view name) -> std::shared_ptr<rt::Sprite> {
        if (auto it = cache->find(name); it != cache->end()) return it->second;
        const std::string path = "Assets/Game/UI/Sprites/" + std::string(name) + ".png";
        std::unique_ptr<rt::Asset> asset = rt::SpriteAsset::Type().Decode(store->ReadAll(path), path, *store);
        auto sprite = std::make_shared<rt::Sprite>(static_cast<rt::SpriteAsset&>(*asset).sprite());
        cache->emplace(std::string(name), sprite);
        return sprite;
    });
}

}  // namespace test
