#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rendering/sprite.h"
#include "platform/ui/image.h"

namespace Game {

// A list of sprites a form's file names by path under `name` (["Flag_1", "Flag_2"]), read through the
// toolkit's sprite loader as an image's "sprite" field is. A missing member or an empty list keeps the list; a path the
// loader cannot turn into a sprite fails the file, naming the field and index ("flags[2]").
template <class V>
void SpriteListField(V& v, const char* name, std::vector<std::shared_ptr<rt::Sprite>>& sprites) {
    std::vector<std::string> paths;
    v.Field(name, paths);
    if (paths.empty()) return;
    std::vector<std::shared_ptr<rt::Sprite>> loaded;
    loaded.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        loaded.push_back(rt::Image::LoadSprite(fmt::format("{0}[{1}]", name, i), paths[i]));
    sprites = std::move(loaded);
}

}  // namespace Game
