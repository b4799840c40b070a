#pragma once

#include <vector>

#include "ui_sprite.h"

namespace ui_sprites {

// Nine-sliced pieces of the screens: buttons, panels, the tooltip bubble, the coin counter's pill, the
// stop bar's track and segments, the home screen's stage marker and a plain white rounded rectangle.
std::vector<UiSprite> DrawWidgets();

}  // namespace ui_sprites
