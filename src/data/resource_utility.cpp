/*
 * Tracks loads through one set of wanted ids, shared by the callback and awaitable styles. Request
 * enters the id before it asks the manager, and the arriving asset is delivered only if the id is
 * still there. Withdrawing a load just erases its id; the manager is not told, so the asset still
 * arrives and is then unloaded.
 */
#include "data/resource_utility.h"

#include <fmt/format.h>

#include "data/asset_path_utility.h"
#include "platform/framework/resource_manager.h"

namespace Game {

int ResourceUtility::nextResourceId = 0;
std::set<int> ResourceUtility::loadingResourceIdSet;

// Ids rise and are not reused, so a late stop for a delivered load cannot hit a newer one.
int ResourceUtility::NextResourceId() {
    int id = nextResourceId++;
    loadingResourceIdSet.insert(id);
    return id;
}

std::string ResourceUtility::RelativeToFull(const std::string& relativeAssetPath) {
    return AssetPathUtility::GetCommonAssetPath(relativeAssetPath);
}

int ResourceUtility::Request(const std::string& fullPath, const rt::AssetType& type,
                             std::function<void(rt::Asset*)> onLoaded,
                             std::function<void(const std::string& message)> onFailed) {
    int id = NextResourceId();
    rt::ResourceManager* resources = rt::FrameworkComponents::Get<rt::ResourceManager>();
    if (resources == nullptr) {
        // Runs before Request returns, so an awaited load already holds its error when the
        // coroutine starts to wait.
        if (onFailed)
            onFailed(fmt::format("cannot load asset \"{0}\": there is no resource manager", fullPath));
        return id;
    }
    rt::LoadAssetCallbacks callbacks;
    // The erase is both test and removal: it returns 1 for a wanted id, which is gone before
    // onLoaded runs, so a callback that stops its own id changes nothing.
    callbacks.success = [id, onLoaded = std::move(onLoaded)](const std::string&, rt::Asset* asset, float,
                                                             void*) {
        // A withdrawn request gets no callback; its asset goes back at once.
        if (loadingResourceIdSet.erase(id) == 0) {
            UnLoadAsset(asset);
            return;
        }
        onLoaded(asset);
    };
    // The id stays wanted: a failed callback-style load is not reported.
    if (onFailed) {
        // Awaited loads pass onFailed; callback-style loads pass an empty one and leave this
        // handler unset.
        callbacks.failure = [onFailed = std::move(onFailed)](const std::string& assetName,
                                                             rt::LoadResourceStatus,
                                                             const std::string& errorMessage, void*) {
            onFailed(fmt::format("cannot load asset \"{0}\": {1}", assetName, errorMessage));
        };
    }
    resources->LoadAsset(fullPath, type, std::move(callbacks));
    return id;
}

const rt::AssetType& ResourceUtility::SpriteType() {
    return rt::SpriteAsset::Type();
}

int ResourceUtility::LoadSprite(const std::string& spritePath,
                                LoadCompleteCallback<rt::SpriteAsset> onLoadComplete) {
    // SpriteType() is the sprite asset class's own descriptor, so the typed load requests exactly it.
    return LoadAssetWithAbsolutePath<rt::SpriteAsset>(AssetPathUtility::GetSpritePath(spritePath),
                                                      std::move(onLoadComplete));
}

void ResourceUtility::UnLoadAsset(const rt::Asset* asset) {
    if (asset == nullptr) return;
    if (rt::ResourceManager* resources = rt::FrameworkComponents::Get<rt::ResourceManager>()) {
        resources->UnloadAsset(asset);
    }
}

void ResourceUtility::TryStopLoadingResource(int resourceId) {
    loadingResourceIdSet.erase(resourceId);
}

}  // namespace Game
