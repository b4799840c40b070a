#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "raster.h"

namespace ui_sprites {

// One generated sprite: its file name without ".png" and its nine-slice border (left, bottom, right,
// top, pixels; all zero for a sprite that is only ever drawn whole).
struct UiSprite {
    std::string name;
    Canvas image;
    glm::vec4 border{0, 0, 0, 0};
};

// The soft, lit look shared by buttons, panels and icons: a drop shadow, a darker lip under the face
// (the face's thickness), a face lit from above, and a gloss over its upper part.
struct Look {
    Rgba face;           // the face's colour at its lower edge
    float lift = 1.12f;  // how much lighter the face's top is (Shade factor)
    float lip = 0;       // pixels of darker edge showing under the face
    float lipShade = 0.72f;
    std::optional<Rgba> lipColour = std::nullopt;  // instead of the shaded face colour
    float shadowOffset = 6;                        // pixels the shadow falls down
    float shadowSoftness = 6;                      // pixels of blur
    float shadowAlpha = 0.28f;
    float gloss = 0.22f;  // alpha of the white gloss
};

// Paints `shape` with `look`; top and bottom bound the face (pixels) for its gradient and gloss.
void PaintLit(Canvas& canvas, const Shape& shape, float top, float bottom, const Look& look);

}  // namespace ui_sprites
