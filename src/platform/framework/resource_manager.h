#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/engine_loop.h"
#include "platform/framework/asset_store.h"
#include "platform/framework/assets/asset.h"
#include "platform/framework/framework_component.h"

namespace rt {

// Why a load failed.
enum class LoadResourceStatus {
    NotReady,     // no asset folder is set
    InvalidPath,  // the path is malformed or leaves the asset store; nothing was opened
    NotExist,     // no file at the path
    AssetError,   // the file could not be read or does not make an asset of the asked type
};

// The two ends of a load; exactly one of them runs. `assetName` is the requested path, `duration`
// the seconds spent reading and decoding (0 for an asset already loaded).
struct LoadAssetCallbacks {
    std::function<void(const std::string& assetName, Asset* asset, float duration, void* userData)> success;
    std::function<void(const std::string& assetName, LoadResourceStatus status,
                       const std::string& errorMessage, void* userData)>
        failure;
};

// The framework's resource manager: loads assets from the asset store by full asset path
// ("Assets/Game/Setting/GameSetting.asset").
//  - A request completes on a later frame than the one it was made in, on the main thread, in the
//    framework managers' update (FramePhase::AfterUpdate): requests of frame f complete in frame f + 1,
//    in request order, while the manager is enabled. The file is read then, synchronously.
//  - Loaded assets are cached by path and asset type with a hold count: each delivery takes a hold,
//    UnloadAsset releases one, and the asset is freed when none is left. Destroying the manager frees
//    every asset and drops the requests still pending, without calling them back.
class ResourceManager : public FrameworkComponent {
public:
    ResourceManager();
    ~ResourceManager() override;

    // The folder holding "Game/" (the program's --assets folder or AssetStore::FindDefaultRoot()). Until
    // one is set (and after an empty one) every request fails as NotReady. Assets already loaded stay
    // cached.
    void SetAssetRoot(std::filesystem::path root);
    // Empty while none is set.
    std::filesystem::path AssetRoot() const;

    // The framework base settings' editor-resource-mode flag; false without a base component. Assets
    // are always read straight from the store's files, so the flag changes nothing here.
    bool EditorResourceMode() const;

    // Checks, on a later frame, that the asset folder exists, then calls `onComplete` with true, or with
    // false and a message naming the folder. Loads do not wait for it.
    void InitResources(std::function<void(bool succeeded, const std::string& errorMessage)> onComplete);

    // Requests `assetPath` decoded as `assetType` (TextAsset::Type(), SettingAsset::Type(), ...).
    // `callbacks.success` is required (std::invalid_argument); an empty `failure` makes a failure silent.
    // A stand-in manager (a test holding some loads back) may override it and forward here.
    virtual void LoadAsset(std::string assetPath, const AssetType& assetType, LoadAssetCallbacks callbacks,
                           void* userData = nullptr);

    // Releases one hold taken by a delivery; null or an asset this manager does not hold does nothing.
    void UnloadAsset(const Asset* asset);

    // Holds on the assets loaded from `assetPath` (all types); 0 when none is loaded.
    int HoldCount(std::string_view assetPath) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pending {
        std::int64_t frame;  // the frame it was requested in
        std::function<void()> run;
    };
    struct Entry {
        std::unique_ptr<Asset> asset;
        int holds = 0;
    };
    using Key = std::pair<std::string, const AssetType*>;

    void Queue(std::function<void()> run);
    void RunDueRequests();
    void Load(const std::string& assetPath, const AssetType& assetType, const LoadAssetCallbacks& callbacks,
              void* userData);
    // The cached or newly decoded asset, with a hold taken; on failure the status and message.
    Asset* Acquire(const std::string& assetPath, const AssetType& assetType, LoadResourceStatus& status,
                   std::string& errorMessage, float& duration);

    std::optional<AssetStore> store_;
    std::deque<Pending> pending_;
    std::vector<Pending> running_;  // the due requests of this frame, reused
    std::map<Key, Entry> assets_;
    std::unordered_map<const Asset*, Key> keysByAsset_;
    Engine::HookId updateHook_ = 0;  // 0 while disabled
};

}  // namespace rt
