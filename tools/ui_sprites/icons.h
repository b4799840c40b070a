#pragma once

#include <vector>

#include "ui_sprite.h"

namespace ui_sprites {

// Icons drawn whole: the coin, the rating stars (filled and empty), the level number's circle and the
// hand of the "hold to drive" hint.
std::vector<UiSprite> DrawIcons();

}  // namespace ui_sprites
