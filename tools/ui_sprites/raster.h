#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace ui_sprites {

using Point = glm::vec2;  // pixels, origin at the image's top left, y down

// A straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument for anything else.
Rgba ParseHex(const char* hex);
Rgba WithAlpha(Rgba c, float a);
// Linear mix, t = 0 gives a.
Rgba Mix(Rgba a, Rgba b, float t);
// Darker (f < 1) or lighter (f > 1) by scaling towards black or white.
Rgba Shade(Rgba c, float f);

// A shape as a signed distance in pixels: negative inside, 0 on the edge.
using Shape = std::function<float(Point)>;
// The colour a shape is filled with at a point.
using Paint = std::function<Rgba(Point)>;

Paint Solid(Rgba c);
// From `top` at y = y0 to `bottom` at y = y1, held beyond.
Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1);
// From `inner` at `centre` to `outer` at `radius`.
Paint RadialGradient(Rgba inner, Rgba outer, Point centre, float radius);

// Boolean operations and offsets on distances (exact outside for unions, good enough for shading).
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Offset(Shape s, float grow);  // grow > 0 makes it larger, rounding its corners
Shape Translate(Shape s, Point by);
Shape Outline(Shape s, float width);  // a band of `width` centred on the edge

// An RGBA image that shapes are painted onto, kept premultiplied in floats so that layered soft edges
// compose exactly; converted to straight 8-bit only on export.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `paint` over the image where `shape` covers it. softness 0 gives a one-pixel anti-aliased
    // edge; a larger value (pixels) blurs the edge over that distance (shadows, glows).
    void Fill(const Shape& shape, const Paint& paint, float softness = 0);
    // Draws `other` over this image with its top left at (x, y), each pixel multiplied by `tint`.
    void Draw(const Canvas& other, int x, int y, Rgba tint = {1, 1, 1, 1});

    // The premultiplied colour at pixel (x, y), and its replacement.
    const Rgba& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void Set(int x, int y, Rgba premultiplied) { Mutable(x, y) = premultiplied; }

    // Straight RGBA8 rows from the top. Fully transparent pixels take the colour of their nearest
    // painted neighbours (a few pixels out) so that bilinear filtering of straight alpha shows no
    // dark fringe at the edges.
    std::vector<std::uint8_t> ToRgba8() const;

private:
    Rgba& Mutable(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace ui_sprites
