#pragma once

#include <vector>

#include "cities.h"
#include "ui_sprite.h"

namespace ui_sprites {

// One flag per city, "Flag_1" for city 1 onwards: 240 x 164, a rounded 224 x 144 cloth with the
// city's emblem, readable down to about 100 pixels wide. Throws std::runtime_error for an unknown emblem.
std::vector<UiSprite> DrawFlags(const std::vector<CityStyle>& cities);

}  // namespace ui_sprites
