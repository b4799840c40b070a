/*
 * Turns load requests into later callbacks and keeps the decoded assets. LoadAsset and
 * InitResources wrap their work in a closure, Queue stamps it with the current frame, and the
 * AfterUpdate hook runs the due ones. For a load, Acquire finds or decodes the asset and Load
 * calls back. assets_ owns each asset under its path and type, and keysByAsset_ leads from the
 * pointer back to that key for UnloadAsset, so the two maps must change together.
 */
#include "platform/framework/resource_manager.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "platform/engine/time.h"
#include "platform/engine/type_name.h"
#include "platform/framework/base_component.h"

namespace rt {

ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;

void ResourceManager::SetAssetRoot(std::filesystem::path root) {
    if (root.empty()) {
        store_.reset();
    } else {
        // Requests look at store_ when they run, so a root set after a request was queued still
        // serves it.
        store_.emplace(std::move(root));
    }
}

std::filesystem::path ResourceManager::AssetRoot() const {
    return store_ ? store_->root() : std::filesystem::path();
}

bool ResourceManager::EditorResourceMode() const {
    const BaseComponent* base = FrameworkComponents::Get<BaseComponent>();
    return base != nullptr && base->EditorResourceMode();
}

void ResourceManager::OnEnable() {
    updateHook_ = Engine::Current()->AddHook(FramePhase::AfterUpdate, TypeName<ResourceManager>() + ".Update",
                                             [this] { RunDueRequests(); },
                                             static_cast<int>(ManagerUpdateOrder::LoadCallbacks));
}

void ResourceManager::OnDisable() {
    // Only the hook goes; queued requests stay in pending_ and run once the manager is enabled
    // again.
    Engine::Current()->RemoveHook(updateHook_);
    updateHook_ = 0;
}

void ResourceManager::Queue(std::function<void()> run) {
    pending_.push_back(Pending{Time::frameCount(), std::move(run)});
}

void ResourceManager::RunDueRequests() {
    // What this frame's callbacks request is stamped with this frame and waits for the next one.
    const std::int64_t now = Time::frameCount();
    // Requests are queued in frame order, so the first one not older than now ends the loop: in
    // frame 11 those of frame 10 run and those of frame 11 stay.
    while (!pending_.empty() && pending_.front().frame < now) {
        running_.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    for (Pending& request : running_) {
        // One failing callback must not cost the others their completion.
        try {
            request.run();
        } catch (const std::exception& e) {
            Engine::Current()->ReportHookError(TypeName<ResourceManager>() + ".Update", e.what());
        }
    }
    running_.clear();
}

void ResourceManager::InitResources(
    std::function<void(bool succeeded, const std::string& errorMessage)> onComplete) {
    if (!onComplete) throw std::invalid_argument("ResourceManager.InitResources needs a completion callback");
    Queue([this, onComplete = std::move(onComplete)] {
        if (!store_) {
            onComplete(false, "no asset folder is set");
            return;
        }
        std::error_code error;
        // With an error_code, a filesystem failure gives false instead of throwing and is reported
        // as a missing folder.
        if (!std::filesystem::is_directory(store_->root(), error)) {
            onComplete(false, fmt::format("asset folder \"{0}\" does not exist", store_->root().string()));
            return;
        }
        onComplete(true, {});
    });
}

void ResourceManager::LoadAsset(std::string assetPath, const AssetType& assetType,
                                LoadAssetCallbacks callbacks, void* userData) {
    if (!callbacks.success) throw std::invalid_argument("ResourceManager.LoadAsset needs a success callback");
    // assetType is captured by reference, so it must outlive the request; its address also becomes
    // part of the cache key, so equal types need the same object to share an asset.
    Queue([this, assetPath = std::move(assetPath), &assetType, callbacks = std::move(callbacks), userData] {
        Load(assetPath, assetType, callbacks, userData);
    });
}

void ResourceManager::Load(const std::string& assetPath, const AssetType& assetType,
                           const LoadAssetCallbacks& callbacks, void* userData) {
    LoadResourceStatus status{};
    std::string errorMessage;
    float duration = 0;
    Asset* asset = Acquire(assetPath, assetType, status, errorMessage, duration);
    if (asset != nullptr) {
        callbacks.success(assetPath, asset, duration, userData);
    } else if (callbacks.failure) {
        callbacks.failure(assetPath, status, errorMessage, userData);
    }
}

Asset* ResourceManager::Acquire(const std::string& assetPath, const AssetType& assetType,
                                LoadResourceStatus& status, std::string& errorMessage, float& duration) {
    Key key(assetPath, &assetType);
    // Checked before the store, so a cached asset is delivered even when no root is set. A second
    // load of the same path and type raises holds from 1 to 2.
    if (auto cached = assets_.find(key); cached != assets_.end()) {
        ++cached->second.holds;
        return cached->second.asset.get();
    }
    if (!store_) {
        status = LoadResourceStatus::NotReady;
        errorMessage = fmt::format("cannot load asset \"{0}\": no asset folder is set", assetPath);
        return nullptr;
    }
    const auto started = std::chrono::steady_clock::now();
    std::filesystem::path file;
    try {
        file = store_->Resolve(assetPath);
    } catch (const AssetPathError& e) {
        status = LoadResourceStatus::InvalidPath;
        errorMessage = e.what();
        return nullptr;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        status = LoadResourceStatus::NotExist;
        errorMessage = fmt::format("asset \"{0}\" does not exist ({1})", assetPath, file.string());
        return nullptr;
    }
    std::unique_ptr<Asset> asset;
    try {
        // Reading and decoding share one try block, so either failure becomes AssetError, with
        // nothing yet in the maps.
        asset = assetType.Decode(store_->ReadAll(assetPath), assetPath, *store_);
    } catch (const std::exception& e) {
        status = LoadResourceStatus::AssetError;
        errorMessage = e.what();
        return nullptr;
    }
    duration = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    asset->name_ = assetPath;
    Asset* loaded = asset.get();
    // The key is copied here because the next statement moves it; the entry starts with this
    // delivery's hold.
    assets_.emplace(key, Entry{std::move(asset), 1});
    keysByAsset_.emplace(loaded, std::move(key));
    return loaded;
}

void ResourceManager::UnloadAsset(const Asset* asset) {
    auto owner = keysByAsset_.find(asset);
    if (owner == keysByAsset_.end()) return;
    // Looked up while owner still exists, since the key is stored there. With 2 holds, the first
    // call leaves 1 and returns; the second reaches 0 and frees the asset.
    auto entry = assets_.find(owner->second);
    if (--entry->second.holds > 0) return;
    keysByAsset_.erase(owner);
    assets_.erase(entry);
}

int ResourceManager::HoldCount(std::string_view assetPath) const {
    int holds = 0;
    for (const auto& [key, entry] : assets_) {
        // One path can be cached under several types: holds of 2 and 1 add up to 3.
        if (key.first == assetPath) holds += entry.holds;
    }
    return holds;
}

}  // namespace rt
