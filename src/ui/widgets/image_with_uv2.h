#pragma once

#include "platform/ui/ui_mesh_builder.h"
#include "platform/ui_toolkit.h"

namespace Game {

// An image whose first quad carries a second texture-coordinate set spanning the unit square (lower
// left (0, 1), upper left (0, 0), upper right (1, 0), lower right (1, 1)), whatever part of the sprite
// its first texture set shows: special shaders read it as the position within the image. Vertices past
// the fourth (sliced and filled images) keep theirs.
class ImageWithUV2 : public rt::Image {
public:
    void PopulateMesh(rt::UiMeshBuilder& builder) override;
};

}  // namespace Game
