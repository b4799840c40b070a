#pragma once

#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/framework/assets/asset.h"
#include "platform/rendering/sprite.h"

namespace rt {

// How a sprite is sliced and sized, kept in an optional sidecar beside its PNG: "Coin.png" has
// "Coin.sprite.json". Both fields are optional:
//     {"border": [left, bottom, right, top], "pixelsPerUnit": 1.0}
// border: texture pixels each edge keeps at its size when the image is stretched (nine-slice);
// pixelsPerUnit: texture pixels per reference-resolution UI unit (1080 x 1920 screen).
struct SpriteSlicing {
    Vector4 border{0, 0, 0, 0};
    float pixelsPerUnit = 1.0f;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("border", border);
        v.Field("pixelsPerUnit", pixelsPerUnit);
    }
};

// A UI sprite loaded from a PNG of the asset store ("Assets/Game/UI/Sprites/Coin.png"), covering the
// whole image, sliced as its sidecar says. The texture is shared, so a sprite copied out of the asset
// keeps drawing after the asset is unloaded.
class SpriteAsset : public Asset {
public:
    explicit SpriteAsset(Sprite sprite) : sprite_(std::move(sprite)) {}

    static const AssetType& Type();

    const Sprite& sprite() const { return sprite_; }

    // The sidecar's asset path: the PNG's with its extension replaced by ".sprite.json".
    static std::string SlicingPath(std::string_view pngAssetPath);

private:
    Sprite sprite_;
};

}  // namespace rt
