#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/asset_path_utility.h"
#include "platform/framework/asset_store.h"
#include "platform/framework/assets/sprite_asset.h"
#include "platform/rendering/sprite.h"

namespace test {

// The game's UI sprites by the names prefab files give them ("Flag_2"), decoded from an asset store
// once each and then handed out as the same object, as the game's own loader does. Serves as
// rt::Image's sprite loader in tests that build the game's form prefabs. A name the store lacks throws
// the store's error, so a prefab naming a missing sprite fails to load.
class GameSprites {
public:
    explicit GameSprites(std::filesystem::path assetRoot) : store_(std::move(assetRoot)) {}

    std::shared_ptr<rt::Sprite> operator()(std::string_view name) {
        if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
        const std::string path = Game::AssetPathUtility::GetSpritePath(std::string(name));
        std::unique_ptr<rt::Asset> asset = rt::SpriteAsset::Type().Decode(store_.ReadAll(path), path, store_);
        auto sprite = std::make_shared<rt::Sprite>(static_cast<rt::SpriteAsset&>(*asset).sprite());
        sprites_.emplace(std::string(name), sprite);
        return sprite;
    }

private:
    rt::AssetStore store_;
    std::map<std::string, std::shared_ptr<rt::Sprite>, std::less<>> sprites_;
};

}  // namespace test
