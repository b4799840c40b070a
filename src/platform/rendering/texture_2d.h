#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// An RGBA8 image on the CPU side (straight, not premultiplied alpha; rows from the top), sampled
// bilinearly and shared by whatever draws it (std::shared_ptr<Texture2D>): sprites, the glyph atlas.
// A backend uploads it again whenever version() changes; versions are unique across all textures, so
// a cache keyed on (address, version) never takes a new texture at a freed one's address for the old
// one.
class Texture2D {
public:
    // A transparent image. Width and height must be positive (std::invalid_argument).
    Texture2D(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Writable pixels; call MarkChanged() once done writing so backends upload again.
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
    void MarkChanged();

    unsigned version() const { return version_; }

private:
    int width_;
    int height_;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
    unsigned version_;
};

}  // namespace rt
