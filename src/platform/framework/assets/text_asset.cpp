/*
 * Wraps a file's contents unchanged in a text asset, moving the string from the decode function
 * into it without conversion or checks.
 */
#include "platform/framework/assets/text_asset.h"

#include <memory>

namespace rt {

namespace {

std::unique_ptr<Asset> DecodeText(std::string contents, std::string_view /*assetPath*/) {
    return std::make_unique<TextAsset>(std::move(contents));
}

constexpr AssetType kTextAssetType("TextAsset", &DecodeText);

}  // namespace

const AssetType& TextAsset::Type() {
    return kTextAssetType;
}

}  // namespace rt
