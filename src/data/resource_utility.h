#pragma once

#include <exception>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "data/cancellation_token.h"
#include "platform/framework/assets/asset.h"
#include "platform/framework/assets/sprite_asset.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/task.h"

namespace Game {

// Loads single assets through the framework's resource manager and releases them, in two styles:
//  - with a completion callback, returning a load id that can be withdrawn (TryStopLoadingResource);
//    a failed load never calls back;
//  - as an awaitable task, which completes with the asset, or with a std::runtime_error naming the
//    full path when the load fails (or no resource manager exists): an awaiter never waits forever.
// T is the wanted asset class (rt::AssetClass); the file is decoded as T::Type() and an asset that turns
// out to be of another class arrives as null, its hold released. Relative paths are game-relative
// ("Setting/GameSetting.asset") and resolved by AssetPathUtility::GetCommonAssetPath, so the active game
// variant may override them. Main thread only.
class ResourceUtility {
public:
    template <class T>
    using LoadCompleteCallback = std::function<void(T* asset)>;

    // Returns the next load id (0, 1, 2, ... for the life of the process) and registers it as wanted.
    static int NextResourceId();

    // LoadAssetWithAbsolutePath of GetCommonAssetPath(relativeAssetPath).
    template <rt::AssetClass T>
    static int LoadAssetWithRelativePath(const std::string& relativeAssetPath,
                                         LoadCompleteCallback<T> onLoadComplete);

    // -1 and nothing requested when `onLoadComplete` is empty; otherwise the load id. `onLoadComplete`
    // runs on a later frame with the asset (null when it is not a T) while the id is still wanted; the
    // asset of a withdrawn id is unloaded on arrival instead.
    template <rt::AssetClass T>
    static int LoadAssetWithAbsolutePath(const std::string& absoluteAssetPath,
                                         LoadCompleteCallback<T> onLoadComplete);

    // The asset at `assetPath` (game-relative unless `isRelativePath` is false); null when it is not a T.
    template <rt::AssetClass T>
    static rt::Task<T*> LoadAssetAsync(std::string assetPath, bool isRelativePath = true);

    // As above with a game-relative path; the token is looked at once the asset has arrived: when
    // cancellation was requested the asset is unloaded and the task completes with null.
    template <rt::AssetClass T>
    static rt::Task<T*> LoadAssetAsync(std::string assetPath, rt::CancellationToken cs);

    // The asset type UI sprites load as (PNG plus its optional slicing sidecar).
    static const rt::AssetType& SpriteType();

    // Loads the UI sprite `spritePath` names ("Coin" → AssetPathUtility::GetSpritePath, so a variant
    // may override it) like LoadAssetWithAbsolutePath: -1 without a callback, else the load id; the
    // callback gets the sprite asset (its sprite() to draw; UnLoadAsset it when done).
    static int LoadSprite(const std::string& spritePath,
                          LoadCompleteCallback<rt::SpriteAsset> onLoadComplete);

    // Releases one hold on `asset`; null, or no resource manager, does nothing.
    static void UnLoadAsset(const rt::Asset* asset);

    // Withdraws a callback-style load: its callback will not run and its asset is unloaded on arrival.
    // An id that is not wanted (unknown, delivered or withdrawn already) does nothing.
    static void TryStopLoadingResource(int resourceId);

private:
    friend void ResetResourcesForTests();  // setting_utility.h

    // Takes an id and asks the resource manager for `fullPath`. `onLoaded` runs with the delivered asset
    // while the id is wanted; `onFailed` (may be empty) gets a message naming the path when the manager
    // reports a failure, or at once when there is no manager.
    static int Request(const std::string& fullPath, const rt::AssetType& type,
                       std::function<void(rt::Asset*)> onLoaded,
                       std::function<void(const std::string& message)> onFailed);
    // `asset` as a T; otherwise null, and its hold released since nobody else can release it.
    template <class T>
    static T* As(rt::Asset* asset);
    template <rt::AssetClass T>
    static rt::Task<T*> Await(std::string fullPath, rt::CancellationToken cs);
    static std::string RelativeToFull(const std::string& relativeAssetPath);

    static int nextResourceId;
    static std::set<int> loadingResourceIdSet;
};

template <class T>
T* ResourceUtility::As(rt::Asset* asset) {
    T* typed = dynamic_cast<T*>(asset);
    if (typed == nullptr) UnLoadAsset(asset);
    return typed;
}

template <rt::AssetClass T>
int ResourceUtility::LoadAssetWithRelativePath(const std::string& relativeAssetPath,
                                               LoadCompleteCallback<T> onLoadComplete) {
    return LoadAssetWithAbsolutePath<T>(RelativeToFull(relativeAssetPath), std::move(onLoadComplete));
}

template <rt::AssetClass T>
int ResourceUtility::LoadAssetWithAbsolutePath(const std::string& absoluteAssetPath,
                                               LoadCompleteCallback<T> onLoadComplete) {
    if (!onLoadComplete) return -1;
    return Request(
        absoluteAssetPath, T::Type(),
        [onLoadComplete = std::move(onLoadComplete)](rt::Asset* asset) { onLoadComplete(As<T>(asset)); }, {});
}

template <rt::AssetClass T>
rt::Task<T*> ResourceUtility::LoadAssetAsync(std::string assetPath, bool isRelativePath) {
    return Await<T>(isRelativePath ? RelativeToFull(assetPath) : std::move(assetPath),
                    rt::CancellationToken());
}

template <rt::AssetClass T>
rt::Task<T*> ResourceUtility::LoadAssetAsync(std::string assetPath, rt::CancellationToken cs) {
    return Await<T>(RelativeToFull(assetPath), std::move(cs));
}

template <rt::AssetClass T>
rt::Task<T*> ResourceUtility::Await(std::string fullPath, rt::CancellationToken cs) {
    rt::CompletionSource<T*> completion;
    Request(
        fullPath, T::Type(),
        [completion, cs](rt::Asset* asset) mutable {
            if (cs.IsCancellationRequested()) {
                UnLoadAsset(asset);
                completion.TrySetResult(nullptr);
            } else {
                completion.TrySetResult(As<T>(asset));
            }
        },
        [completion](const std::string& message) mutable {
            completion.TrySetException(std::make_exception_ptr(std::runtime_error(message)));
        });
    co_return co_await completion.Task();
}

}  // namespace Game
