#include "ui/widgets/image_with_uv2.h"

#include <algorithm>
#include <array>

namespace Game {

void ImageWithUV2::PopulateMesh(rt::UiMeshBuilder& builder) {
    Image::PopulateMesh(builder);
    static constexpr std::array<rt::Vector4, 4> kCorners{
        rt::Vector4{0, 1, 0, 0}, rt::Vector4{0, 0, 0, 0}, rt::Vector4{1, 0, 0, 0}, rt::Vector4{1, 1, 0, 0}};
    // A fully transparent image adds no vertices, so there may be fewer than four.
    const int count = std::min(builder.currentVertexCount(), static_cast<int>(kCorners.size()));
    for (int i = 0; i < count; ++i) builder.CurrentUv2(i) = kCorners[static_cast<std::size_t>(i)];
}

}  // namespace Game
