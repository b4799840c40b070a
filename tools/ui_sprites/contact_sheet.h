#pragma once

#include <vector>

#include "ui_sprite.h"

namespace ui_sprites {

// A picture of every sprite for a person to judge, on mid-grey: each at its size, each sliced one
// also stretched as a screen would stretch it, the stage marker tinted in its three states, and
// below it all the same again at half size (how a 540 x 960 screen shows them).
Canvas ContactSheet(const std::vector<UiSprite>& sprites);

}  // namespace ui_sprites
