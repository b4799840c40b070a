/*
 * Connects setting files to the asset loader: one shared descriptor passes the text to
 * SettingAssetRegistry, which picks the record class.
 */
#include "platform/framework/assets/setting_asset.h"

#include "platform/framework/assets/setting_asset_registry.h"

namespace rt {

namespace {

std::unique_ptr<Asset> DecodeSetting(std::string contents, std::string_view assetPath) {
    return SettingAssetRegistry::Read(contents, assetPath);
}

constexpr AssetType kSettingAssetType("SettingAsset", &DecodeSetting);

}  // namespace

const AssetType& SettingAsset::Type() {
    return kSettingAssetType;
}

}  // namespace rt
