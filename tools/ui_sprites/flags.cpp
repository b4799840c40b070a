/*
 * Paints each city's flag as a stack of filled shapes in which a later fill covers an earlier one,
 * so the order of the calls is the depth order of the picture. DrawFlags passes the cities one by
 * one to Flag, which lays down the shadow and the plain cloth, lets the painter chosen by the
 * emblem's name draw on the same canvas, and finishes with light and a dark edge. The painters
 * receive the cloth as a shape and intersect with it what would otherwise spill past its rounded
 * border.
 */
#include "flags.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "shapes.h"

namespace ui_sprites {

namespace {

const Rgba kBlack{0, 0, 0, 1};
const Rgba kWhite{1, 1, 1, 1};

// The cloth: 224 x 144 with corners rounded by 16, its top left at (8, 6).
const Point kClothMin(8, 6);
const Point kClothMax(232, 150);
// (120, 78). Tree places its disc, trunk and crown from here; the other painters use fixed pixel
// positions, so their emblems would not follow if the cloth moved.
const Point kCentre = (kClothMin + kClothMax) * 0.5f;

void Tree(Canvas& c, const Shape& cloth, const CityStyle& city) {
    c.Fill(Intersect(cloth, Below(114)), Solid(city.band));
    c.Fill(Circle(kCentre + Point(0, 2), 44), Solid(WithAlpha(kBlack, 0.18f)), 3);
    c.Fill(Circle(kCentre, 44), Solid(city.emblemColour));
    c.Fill(RoundedBox(kCentre + Point(-7, 2), kCentre + Point(7, 34), 4), Solid(city.accent));
    // Filled after the trunk, which starts at y = 80, so that the crown hides its top.
    Shape crown = Union(Circle(kCentre + Point(0, -12), 24),
                        Union(Circle(kCentre + Point(-16, 2), 16), Circle(kCentre + Point(16, 2), 16)));
    c.Fill(crown, Solid(city.detail));
    c.Fill(Circle(kCentre + Point(-8, -20), 9), Solid(WithAlpha(kWhite, 0.3f)));
}

void Sail(Canvas& c, const Shape& cloth, const CityStyle& city) {
    const float sea = 108;
    c.Fill(Intersect(cloth, Below(sea)), Solid(city.band));
    // Swings between y = 102.5 and 117.5, so it crosses and breaks up the sea's straight top edge
    // at 108.
    c.Fill(Intersect(cloth, Wave(sea + 2, 4, 56, 7)), Solid(WithAlpha(city.emblemColour, 0.9f)));
    c.Fill(Intersect(cloth, Wave(sea + 22, 3, 48, 5)), Solid(WithAlpha(city.emblemColour, 0.45f)));
    Shape mainSail = Offset(Polygon({{124, 24}, {124, 88}, {170, 88}}), 3);
    Shape jib = Offset(Polygon({{114, 40}, {114, 88}, {80, 88}}), 3);
    c.Fill(Union(mainSail, jib), Solid(city.detail));
    Shape hull = Offset(Polygon({{72, 96}, {176, 96}, {158, 114}, {90, 114}}), 3);
    c.Fill(hull, Solid(city.accent));
    // Last, because it closes a gap: grown by 3, the sails end at x = 117 and 121, and the mast
    // covers 116 to 122.
    c.Fill(Capsule({119, 20}, {119, 96}, 3), Solid(Shade(city.band, 0.8f)));
}

void Mesa(Canvas& c, const Shape& cloth, const CityStyle& city) {
    c.Fill(cloth, VerticalGradient(city.accent, city.field, kClothMin.y, 110));
    c.Fill(Circle({162, 62}, 32), Solid(city.emblemColour));
    c.Fill(Intersect(
               cloth,
               Polygon(
                   {{8, 124}, {34, 124}, {50, 84}, {108, 84}, {122, 124}, {232, 124}, {232, 150}, {8, 150}})),
           Solid(city.detail));
    // A vertical distance, not a true one. The slope stays below 0.32, which makes it at most
    // about 5% too large, so the edge still looks one pixel wide; steeper dunes would need Wave's
    // correction.
    Shape dunes = [](Point p) { return 126 + 6 * std::sin(p.x * std::numbers::pi_v<float> / 60) - p.y; };
    c.Fill(Intersect(cloth, dunes), Solid(city.band));
}

void Snowflake(Canvas& c, const Shape& cloth, const CityStyle& city) {
    c.Fill(cloth, VerticalGradient(Shade(city.field, 1.15f), city.field, kClothMin.y, kClothMax.y));
    c.Fill(Intersect(cloth, Circle({120, 300}, 170)), Solid(city.band));
    const Point centre(120, 66);
    Shape flake = Circle(centre, 7);
    for (int arm = 0; arm < 6; ++arm) {
        float angle = static_cast<float>(arm) * std::numbers::pi_v<float> / 3;
        // Arm 0 points straight up, (0, -1), and the others follow at 60 degree steps; `side` is
        // the same direction turned by a quarter.
        Point along(std::sin(angle), -std::cos(angle));
        Point side(-along.y, along.x);
        flake = Union(flake, Capsule(centre, centre + along * 46.0f, 5));
        Point fork = centre + along * 28.0f;
        flake = Union(flake, Capsule(fork, fork + (along + side) * 10.0f, 4));
        flake = Union(flake, Capsule(fork, fork + (along - side) * 10.0f, 4));
    }
    // The flake is a single union, so this translucent shadow does not darken where the arms
    // overlap.
    c.Fill(Translate(flake, {0, 3}), Solid(WithAlpha(city.detail, 0.6f)), 2);
    c.Fill(flake, Solid(city.emblemColour));
}

void Towers(Canvas& c, const Shape& cloth, const CityStyle& city) {
    c.Fill(cloth, VerticalGradient(city.field, city.band, kClothMin.y, kClothMax.y));
    c.Fill(Offset(Star({60, 44}, 13, 0.45f), 1.5f), Solid(city.accent));
    struct Tower {
        float left, top, right;
        bool gold;
    };
    const Tower towers[] = {{36, 100, 64, false},
                            {70, 66, 102, false},
                            {108, 36, 138, true},
                            {144, 76, 172, false},
                            {178, 104, 204, false}};
    for (const Tower& t : towers) {
        // The box runs on to y = 160, below the cloth, so only its top corners show as rounded.
        c.Fill(Intersect(cloth, RoundedBox({t.left, t.top}, {t.right, 160}, 4)),
               Solid(t.gold ? city.detail : city.emblemColour));
        // Two columns of windows, large enough to read at a hundred pixels.
        const float width = t.right - t.left;
        // Rows stop above the ground strip at 138: a tower with its top at 100 gets windows at y =
        // 110 and 124, but none at 138.
        for (float y = t.top + 10; y + 8 < 138; y += 14) {
            for (float x : {t.left + width * 0.3f, t.left + width * 0.7f}) {
                c.Fill(RoundedBox({x - 3.5f, y}, {x + 3.5f, y + 8}, 1.5f),
                       Solid(WithAlpha(city.band, 0.55f)));
            }
        }
    }
    c.Fill(Capsule({123, 18}, {123, 36}, 2.5f), Solid(city.detail));
    c.Fill(Intersect(cloth, Below(138)), Solid(Shade(city.band, 0.85f)));
}

UiSprite Flag(int number, const CityStyle& city) {
    UiSprite sprite{fmt::format("Flag_{0}", number), Canvas(240, 164)};
    Canvas& c = sprite.image;
    Shape cloth = RoundedBox(kClothMin, kClothMax, 16);
    // The blur ends 5 pixels outside the shifted cloth, at y = 161, just within the canvas height
    // of 164.
    c.Fill(Translate(cloth, {0, 6}), Solid(WithAlpha(kBlack, 0.3f)), 5);
    c.Fill(cloth, Solid(city.field));
    if (city.emblem == "tree") {
        Tree(c, cloth, city);
    } else if (city.emblem == "sail") {
        Sail(c, cloth, city);
    } else if (city.emblem == "mesa") {
        Mesa(c, cloth, city);
    } else if (city.emblem == "snowflake") {
        Snowflake(c, cloth, city);
    } else if (city.emblem == "towers") {
        Towers(c, cloth, city);
    } else {
        throw std::runtime_error(
            fmt::format("city {0} ({1}): unknown emblem \"{2}\"", number, city.name, city.emblem));
    }
    // Light from above over the cloth and a fine dark edge to hold it together on any background.
    c.Fill(cloth, VerticalGradient(WithAlpha(kWhite, 0.2f), WithAlpha(kWhite, 0), kClothMin.y, 80));
    // Centred one pixel inside the border, the band covers the outermost two pixels of the cloth.
    c.Fill(Intersect(Outline(Offset(cloth, -1), 2), cloth), Solid(WithAlpha(kBlack, 0.18f)));
    return sprite;
}

}  // namespace

std::vector<UiSprite> DrawFlags(const std::vector<CityStyle>& cities) {
    std::vector<UiSprite> flags;
    for (std::size_t i = 0; i < cities.size(); ++i) flags.push_back(Flag(static_cast<int>(i) + 1, cities[i]));
    return flags;
}

}  // namespace ui_sprites
