#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "raster.h"

namespace ui_sprites {

// A city's look on the home screen, as cities.json gives it: its name, the emblem its flag carries and
// the flag's five colours.
struct CityStyle {
    std::string name;
    std::string emblem;  // tree, sail, mesa, snowflake or towers
    Rgba field;          // the flag's main colour
    Rgba band;           // its lower band (or darker field)
    Rgba emblemColour;
    Rgba detail;
    Rgba accent;
};

// Reads the cities in order (city 1 first). Throws std::runtime_error naming the file and the city
// for a missing field or a colour that is not #RRGGBB.
std::vector<CityStyle> ReadCities(const std::filesystem::path& file);

}  // namespace ui_sprites
