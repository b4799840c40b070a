/*
 * Turns signed distances and colour functions into pixels. Shapes and paints are closures that own
 * what they were built from, so they can be nested freely and outlive the calls that made them.
 * Canvas::Fill samples a shape at the pixel centres, converts the distance to coverage and blends
 * the paint into premultiplied floats; Draw blends one canvas onto another in the same form.
 * ToRgba8 comes last and divides the alpha out again.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ui_sprites {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Coverage of a pixel by a shape at signed distance d.
float Coverage(float d, float softness) {
    // Full at half a pixel inside, 0.5 on the edge, nothing from half a pixel outside.
    if (softness <= 0) return Clamp01(0.5f - d);
    // Softness 4 fades from full at d = -4 to nothing at d = 4, so a blurred shape reaches 4
    // pixels past its edge; the canvas needs that much margin.
    float t = Clamp01(0.5f - d / (2 * softness));
    return t * t * (3 - 2 * t);
}

std::uint8_t ToByte(float v) {
    // Clamped before the cast so that a value slightly out of range cannot wrap around; rounded,
    // so 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// How far (pixels) the edge colour is carried into transparent pixels.
constexpr int kBleedPixels = 3;

}  // namespace

Rgba ParseHex(const char* hex) {
    std::size_t length = std::strlen(hex);
    if (hex[0] != '#' || (length != 7 && length != 9))
        throw std::invalid_argument(std::string("colour \"") + hex + "\" is not #RRGGBB or #RRGGBBAA");
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three pairs and leave alpha at 1; nine give four.
    for (std::size_t i = 0; i * 2 + 1 < length; ++i) {
        int high = HexDigit(hex[1 + i * 2]);
        int low = HexDigit(hex[2 + i * 2]);
        if (high < 0 || low < 0)
            throw std::invalid_argument(std::string("colour \"") + hex + "\" has a non-hex digit");
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Alpha is kept. Above 1 the excess is the share of the way to white: 0.5 with f = 1.12 becomes
// 0.56, and f = 2 is already white.
Rgba Shade(Rgba c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    float t = f - 1;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Paint Solid(Rgba c) {
    return [c](Point) { return c; };
}

Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1) {
    // With y0 = 6 and y1 = 110, y = 58 gives an even mix. The two must differ, as their difference
    // is the divisor.
    return [=](Point p) { return Mix(top, bottom, Clamp01((p.y - y0) / (y1 - y0))); };
}

Paint RadialGradient(Rgba inner, Rgba outer, Point centre, float radius) {
    return [=](Point p) { return Mix(inner, outer, Clamp01(glm::length(p - centre) / radius)); };
}

Shape Union(Shape a, Shape b) {
    // The smaller distance wins, so a point is inside if either shape contains it; Intersect takes
    // the larger and needs both.
    return [a = std::move(a), b = std::move(b)](Point p) { return std::min(a(p), b(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Point p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, which leaves the part of a that b does not cover.
    return [a = std::move(a), b = std::move(b)](Point p) { return std::max(a(p), -b(p)); };
}

Shape Offset(Shape s, float grow) {
    // With grow = 3, a point 3 pixels outside lands on the new edge; a negative value shrinks the
    // shape.
    return [s = std::move(s), grow](Point p) { return s(p) - grow; };
}

Shape Translate(Shape s, Point by) {
    return [s = std::move(s), by](Point p) { return s(p - by); };
}

Shape Outline(Shape s, float width) {
    // The absolute value is 0 on the old edge and grows both ways, so width 4 keeps 2 pixels on
    // either side.
    return [s = std::move(s), width](Point p) { return std::abs(s(p)) - width / 2; };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a canvas needs a positive size");
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Centres lie at half pixels, so a straight edge at x = 8 is sharp: pixel 8 is 0.5
            // inside and full, pixel 7 is 0.5 outside and empty.
            Point centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float cover = Coverage(shape(centre), softness);
            if (cover <= 0) continue;
            Rgba c = paint(centre);
            float a = c.a * cover;
            Rgba& dst = Mutable(x, y);
            // The paint is straight, so it is multiplied by its alpha here; dst already is
            // premultiplied.
            dst.r = c.r * a + dst.r * (1 - a);
            dst.g = c.g * a + dst.g * (1 - a);
            dst.b = c.b * a + dst.b * (1 - a);
            dst.a = a + dst.a * (1 - a);
        }
    }
}

void Canvas::Draw(const Canvas& other, int x, int y, Rgba tint) {
    for (int sy = 0; sy < other.height_; ++sy) {
        for (int sx = 0; sx < other.width_; ++sx) {
            int dx = x + sx;
            int dy = y + sy;
            // Parts that fall outside this canvas are dropped, so x and y may be negative.
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            const Rgba& s = other.At(sx, sy);
            float a = s.a * tint.a;
            Rgba& dst = Mutable(dx, dy);
            // The source is premultiplied already: its colour takes the tint's alpha but not its
            // own a second time.
            dst.r = s.r * tint.r * tint.a + dst.r * (1 - a);
            dst.g = s.g * tint.g * tint.a + dst.g * (1 - a);
            dst.b = s.b * tint.b * tint.a + dst.b * (1 - a);
            dst.a = a + dst.a * (1 - a);
        }
    }
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
    // Straight colour of every painted pixel; bleed it outwards ring by ring into the transparent ones.
    std::vector<Rgba> straight(pixels_.size(), Rgba{0, 0, 0, 0});
    std::vector<bool> known(pixels_.size(), false);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        // Tests the rounded byte, so alpha too faint to export counts as transparent and the
        // division below never meets zero.
        if (ToByte(p.a) == 0) continue;
        straight[i] = {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
        known[i] = true;
    }
    for (int ring = 0; ring < kBleedPixels; ++ring) {
        // Pixels found in this ring go into a copy; otherwise they would feed their neighbours in
        // the same pass and smear colour along the scan direction.
        std::vector<bool> next = known;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * width_ + x;
                if (known[i]) continue;
                Rgba sum{0, 0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx;
                        int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        std::size_t n = static_cast<std::size_t>(ny) * width_ + nx;
                        if (!known[n]) continue;
                        sum.r += straight[n].r;
                        sum.g += straight[n].g;
                        sum.b += straight[n].b;
                        ++count;
                    }
                }
                if (count == 0) continue;
                straight[i] = {sum.r / count, sum.g / count, sum.b / count, 0};
                next[i] = true;
            }
        }
        known = std::move(next);
    }
    std::vector<std::uint8_t> bytes(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        bytes[i * 4 + 0] = ToByte(straight[i].r);
        bytes[i * 4 + 1] = ToByte(straight[i].g);
        bytes[i * 4 + 2] = ToByte(straight[i].b);
        // Alpha comes from the original pixels, so bled ones gain colour but stay fully
        // transparent.
        bytes[i * 4 + 3] = ToByte(pixels_[i].a);
    }
    return bytes;
}

}  // namespace ui_sprites
