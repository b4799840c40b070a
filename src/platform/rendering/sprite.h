#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/rendering/texture_2d.h"

namespace rt {

// A region of a texture drawn by UI images. rect is in texture pixels with the origin at the
// texture's top left; border (left, bottom, right, top, pixels) marks the edges a sliced image keeps
// at their size while the middle stretches (all zero: a plain, stretched sprite).
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector4 border{0, 0, 0, 0};
    // Texture pixels per reference-resolution UI unit when an image is set to its native size.
    float pixelsPerUnit = 1.0f;
};

}  // namespace rt
