#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Asset;
class AssetStore;

// How the resource manager turns a file's contents into an asset. Descriptors are compared by
// address: each asset class owns one (its static Type()).
class AssetType {
public:
    // Builds the asset from the whole file; throws std::exception with a message naming `assetPath`
    // when the contents do not make such an asset.
    using Decoder = std::unique_ptr<Asset> (*)(std::string contents, std::string_view assetPath);
    // The same for an asset that also reads files beside its own from the store (a sprite's slicing
    // sidecar).
    using StoreDecoder = std::unique_ptr<Asset> (*)(std::string contents, std::string_view assetPath,
                                                    const AssetStore& store);

    constexpr AssetType(std::string_view name, Decoder decode) : name_(name), decode_(decode) {}
    constexpr AssetType(std::string_view name, StoreDecoder decode) : name_(name), storeDecode_(decode) {}
    AssetType(const AssetType&) = delete;
    AssetType& operator=(const AssetType&) = delete;

    std::string_view name() const { return name_; }
    std::unique_ptr<Asset> Decode(std::string contents, std::string_view assetPath,
                                  const AssetStore& store) const {
        return storeDecode_ != nullptr ? storeDecode_(std::move(contents), assetPath, store)
                                       : decode_(std::move(contents), assetPath);
    }

private:
    std::string_view name_;
    Decoder decode_ = nullptr;
    StoreDecoder storeDecode_ = nullptr;
};

// Base of everything the resource manager loads. Owned by the manager from loading until its last
// hold is released; everyone else keeps a non-owning pointer.
class Asset {
public:
    virtual ~Asset() = default;

    // The full asset path it was loaded from ("Assets/Game/Setting/GameSetting.asset"); empty for an
    // asset built in code.
    const std::string& name() const { return name_; }

protected:
    Asset() = default;
    // Copies only as part of a whole asset class, never sliced to the base.
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

private:
    friend class ResourceManager;

    std::string name_;
};

// "An asset of type T": a C++ class derived from Asset that loads through T::Type(). A subclass
// inherits its base's descriptor (every setting record loads as a setting asset) and an asset
// delivered for a request is a T when dynamic_cast says so.
template <class T>
concept AssetClass = std::derived_from<T, Asset> && requires {
    { T::Type() } -> std::same_as<const AssetType&>;
};

}  // namespace rt
