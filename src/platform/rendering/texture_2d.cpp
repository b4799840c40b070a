/*
 * Stamps zero-filled CPU images with versions from one counter shared by all textures, on
 * construction and on each MarkChanged.
 */
#include "platform/rendering/texture_2d.h"

#include <fmt/format.h>

#include <stdexcept>

namespace rt {

namespace {

unsigned NextTextureVersion() {
    static unsigned next = 0;
    return ++next;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)), version_(NextTextureVersion()) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(fmt::format("Texture2D {0}: size {1} x {2} is not positive", name_, width, height));
    // Four bytes per pixel, so 2 x 3 takes 24; widening before multiplying avoids int overflow.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
}

void Texture2D::MarkChanged() {
    version_ = NextTextureVersion();
}

}  // namespace rt
