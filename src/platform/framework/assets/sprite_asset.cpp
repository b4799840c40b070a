/*
 * Turns the bytes of a PNG into a sprite asset that covers the whole image. SpriteAsset::Type()
 * hands out the constant asset type whose decode function reads the picture first and then its
 * slicing sidecar, because the border can be checked only against the decoded size. A missing
 * sidecar leaves the default border and scale, while bad values in one throw, so no asset is made.
 */
#include "platform/framework/assets/sprite_asset.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "platform/framework/asset_store.h"
#include "platform/json/record_io.h"
#include "platform/rendering/png_reader.h"

namespace rt {

namespace {

SpriteSlicing ReadSlicing(const AssetStore& store, const std::string& slicingPath, const Texture2D& texture) {
    SpriteSlicing slicing;
    if (!store.Exists(slicingPath)) return slicing;
    ReadRecordText(store.ReadAll(slicingPath), slicing, slicingPath);
    const Vector4& b = slicing.border;
    // Opposite edges are summed because they share one axis: on a 64 pixel wide image, left 32 and
    // right 32 just fit, while 40 and 30 make 70 and throw.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > static_cast<float>(texture.width()) ||
        b.y + b.w > static_cast<float>(texture.height())) {
        throw std::runtime_error(
            fmt::format("sprite slicing \"{0}\": border [{1}, {2}, {3}, {4}] does not fit "
                        "the {5} x {6} image",
                        slicingPath, b.x, b.y, b.z, b.w, texture.width(), texture.height()));
    }
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(slicing.pixelsPerUnit > 0))
        throw std::runtime_error(fmt::format("sprite slicing \"{0}\": pixelsPerUnit {1} is not positive",
                                             slicingPath, slicing.pixelsPerUnit));
    return slicing;
}

// The file name without folder and extension: "Assets/Game/UI/Sprites/Coin.png" → "Coin".
std::string_view ShortName(std::string_view assetPath) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the file
    // name.
    std::string_view file = assetPath.substr(assetPath.rfind('/') + 1);
    return file.substr(0, file.rfind('.'));
}

std::unique_ptr<Asset> DecodeSprite(std::string contents, std::string_view assetPath,
                                    const AssetStore& store) {
    Sprite sprite;
    sprite.name = std::string(ShortName(assetPath));
    sprite.texture = DecodePng(contents, std::string(assetPath));
    sprite.rect =
        Rect{0, 0, static_cast<float>(sprite.texture->width()), static_cast<float>(sprite.texture->height())};
    SpriteSlicing slicing = ReadSlicing(store, SpriteAsset::SlicingPath(assetPath), *sprite.texture);
    sprite.border = slicing.border;
    sprite.pixelsPerUnit = slicing.pixelsPerUnit;
    return std::make_unique<SpriteAsset>(std::move(sprite));
}

constexpr AssetType kSpriteAssetType("SpriteAsset", &DecodeSprite);

}  // namespace

const AssetType& SpriteAsset::Type() {
    return kSpriteAssetType;
}

std::string SpriteAsset::SlicingPath(std::string_view pngAssetPath) {
    std::size_t slash = pngAssetPath.rfind('/');
    std::size_t dot = pngAssetPath.rfind('.');
    // A dot before the last slash belongs to a folder, so "Assets/v1.2/Coin" becomes
    // "Assets/v1.2/Coin.sprite.json" and is not cut at "v1".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        dot = pngAssetPath.size();
    return fmt::format("{0}.sprite.json", pngAssetPath.substr(0, dot));
}

}  // namespace rt
