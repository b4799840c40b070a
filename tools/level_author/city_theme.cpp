/*
 * Builds the buildings, plants and street furniture of a city as Json scene objects, each a parent
 * with simple coloured shapes as children. The theme's name selects the shapes, and the CityLook
 * supplies most of the colours. All sizes, colours and variants are drawn from one ScatterRandom
 * shared by reference, so even these const methods advance it. The same seed therefore gives the
 * same scene only if objects are requested in the same order, and one added or removed draw
 * changes everything built after it. The look and the generator belong to the caller and must
 * outlive the theme.
 */
#include "city_theme.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/physics/physics_layers.h"

namespace LevelAuthor {
namespace {

// Colours that stay the same whatever the city's look says.
constexpr rt::Color kTrunk{0.52f, 0.36f, 0.24f, 1};
constexpr rt::Color kSnow{0.95f, 0.97f, 1.0f, 1};
constexpr rt::Color kMetal{0.35f, 0.38f, 0.45f, 1};
constexpr rt::Color kLampGlow{1.0f, 0.95f, 0.75f, 1};
constexpr rt::Color kDoor{0.40f, 0.27f, 0.20f, 1};

// Makes a shape shine by writing an emission colour into its last component. It works on its own
// copy and must be applied before any further component is appended, or the colour would land in
// the wrong one.
Json Glow(Json object, const rt::Color& color) {
    object["components"].back()["fields"]["emission"] = Col(color);
    return object;
}

}  // namespace

// Three xor-shift steps advance the state, and the remainder by 100000 becomes a fraction from 0
// to 0.99999. A remainder of 25000 in Range(6, 16) gives 6 + 10 * 0.25 = 8.5. A state of 0 would
// stay 0 and return `from` each time, while a nonzero state never becomes 0. Unsigned arithmetic
// matters here: the shifts wrap and the remainder cannot be negative.
float ScatterRandom::Range(float from, float to) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return from + (to - from) * static_cast<float>(state_ % 100000u) / 100000.0f;
}

// Truncates a draw from 0 up to `count`, so Index(3) turns 1.5 into 1, and the minimum holds the
// result to count - 1. `count` must be at least 1, since 0 would return -1.
int ScatterRandom::Index(int count) {
    return std::min(count - 1, static_cast<int>(Range(0, static_cast<float>(count))));
}

// Needs a list with at least one colour. The result refers into the look's own list rather than to
// a copy, and each call uses up one draw even when the list holds a single colour.
const rt::Color& CityTheme::Pick(const std::vector<rt::Color>& colors) const {
    return colors[static_cast<size_t>(random_.Index(static_cast<int>(colors.size())))];
}

// The empty parent of a building, with what the level camera looks for. The object's origin lies
// on the ground, so the collider is centred half its height up; `size` should include whatever of
// the roof is meant to count.
Json CityTheme::Shell(const std::string& name, const rt::Vector3& position, float yaw,
                      const rt::Vector3& size) const {
    Json building = Object(name, position, yaw);
    building["tag"] = "Building";
    building["layer"] = rt::Layers::Building;
    AddComponent(building, "BoxCollider",
                 Json{{"size", Vec(size)}, {"center", Vec(rt::Vector3(0, size.y / 2, 0))}});
    return building;
}

// Harbour and snow share one shape. A theme name not listed here falls through to the suburban
// house, so a misspelt theme gives houses and no error.
Json CityTheme::Building(const std::string& name, const rt::Vector3& position, float yaw, float footprint) const {
    const std::string& theme = look_.theme;
    if (theme == "harbour" || theme == "snow") return Gabled(name, position, yaw, footprint);
    if (theme == "desert") return Adobe(name, position, yaw, footprint);
    if (theme == "downtown") return Tower(name, position, yaw, footprint);
    return House(name, position, yaw, footprint);
}

// Suburb: a box house under a flat roof slab, window bands on its front and back.
Json CityTheme::House(const std::string& name, const rt::Vector3& position, float yaw, float footprint) const {
    // Width and depth are separate declarators, which fixes the order of their draws. Two draws
    // among the arguments of one call would have no specified order, and scenes could then differ
    // between machines.
    const float width = random_.Range(footprint - 3, footprint), depth = random_.Range(footprint - 3, footprint);
    const float height = random_.Range(6, 16);
    Json building = Shell(name, position, yaw, rt::Vector3(width, height, depth));
    AddChild(building, ShapeObject("Walls", "box", rt::Vector3(0, height / 2, 0), rt::Vector3(width, height, depth),
                                   Pick(look_.walls)));
    // The slab is 0.5 m thick, so raising its centre by 0.25 m rests it on the walls; it overhangs
    // them by 0.3 m on each side.
    AddChild(building, ShapeObject("Roof", "box", rt::Vector3(0, height + 0.25f, 0),
                                   rt::Vector3(width + 0.6f, 0.5f, depth + 0.6f), Pick(look_.roofs)));
    // Bands start at 2.2 m, repeat every 3 m and stop 1 m below the wall top: a height of 10 gives
    // 2.2, 5.2 and 8.2. Each is 0.06 m thick and centred 0.03 m outside the wall, so its back
    // touches the wall and its front stands clear of it.
    for (float y = 2.2f; y < height - 1.0f; y += 3.0f) {
        for (float side : {-1.0f, 1.0f}) {
            AddChild(building, ShapeObject(fmt::format("Windows_{0}_{1}", y, side > 0 ? "F" : "B"), "box",
                                           rt::Vector3(0, y, side * (depth / 2 + 0.03f)),
                                           rt::Vector3(width * 0.8f, 1.2f, 0.06f), look_.windows));
        }
    }
    return building;
}

// Harbour and snow: narrow houses under a steep gable whose ridge runs along the road; snowy roofs
// carry a white cap and a chimney.
Json CityTheme::Gabled(const std::string& name, const rt::Vector3& position, float yaw, float footprint) const {
    const bool snow = look_.theme == "snow";
    const float width = random_.Range(footprint - 3, footprint - 1), depth = random_.Range(footprint - 3, footprint);
    const float height = random_.Range(4.5f, snow ? 7.0f : 10.0f);
    // A roof sloping at 45 degrees rises as far as it runs, and from wall to ridge it runs half
    // the depth. The collider adds this to the wall height to reach the ridge.
    const float gable = depth / 2;
    Json building = Shell(name, position, yaw, rt::Vector3(width, height + gable, depth));
    AddChild(building, ShapeObject("Walls", "box", rt::Vector3(0, height / 2, 0), rt::Vector3(width, height, depth),
                                   Pick(look_.walls)));
    // A square beam turned 45 degrees about the ridge: its upper half is the gable.
    const float side = depth / 1.4142f + 0.3f;
    // Dividing by the root of 2 gives the square whose diagonal equals the depth, and 0.3 m more
    // makes the eaves stand out. At a depth of 8 the side is about 5.96 and half its diagonal
    // 4.21, so the ridge lies 4.21 m above the walls. The beam's lower half is hidden inside them.
    Json roof = ShapeObject("Roof", "box", rt::Vector3(0, height, 0), rt::Vector3(width + 0.5f, side, side),
                            Pick(look_.roofs));
    AddChild(building, Rotated(roof, rt::Vector3(45, 0, 0)));
    if (snow) {
        Json cap = ShapeObject("SnowCap", "box", rt::Vector3(0, height + 0.25f, 0),
                               rt::Vector3(width + 0.6f, side * 0.8f, side * 0.8f), kSnow);
        AddChild(building, Rotated(cap, rt::Vector3(45, 0, 0)));
        AddChild(building, ShapeObject("Chimney", "box", rt::Vector3(width * 0.3f, height + gable * 0.8f, -depth * 0.2f),
                                       rt::Vector3(0.7f, 1.8f, 0.7f), rt::Color{0.55f, 0.32f, 0.28f, 1}));
    }
    AddChild(building, ShapeObject("Door", "box", rt::Vector3(0, 1.1f, depth / 2 + 0.03f),
                                   rt::Vector3(1.2f, 2.2f, 0.08f), kDoor));
    // One column of windows on each side of the door, in rows 2.8 m apart. The ground row is
    // counted at 1.6 m but placed at 1.9 m, the next sits at 4.4 m. A height of 7 gets both rows,
    // a height of 4.5 only the first, as 4.4 is not below 3.5.
    for (float x : {-width / 3, width / 3}) {
        for (float y = 1.6f; y < height - 1.0f; y += 2.8f) {
            AddChild(building, ShapeObject(fmt::format("Window_{0}_{1}", x > 0 ? "R" : "L", y), "box",
                                           rt::Vector3(x, y + (y < 2 ? 0.3f : 0), depth / 2 + 0.03f),
                                           rt::Vector3(1.1f, 1.2f, 0.08f), look_.windows));
        }
    }
    return building;
}

// Desert: low adobe blocks with a parapet, beam ends under the roof and a few deep windows; some carry
// a dome.
Json CityTheme::Adobe(const std::string& name, const rt::Vector3& position, float yaw, float footprint) const {
    const float width = random_.Range(footprint - 3, footprint), depth = random_.Range(footprint - 3, footprint);
    const float height = random_.Range(3.5f, 8.0f);
    // One block in three gets a dome. This is decided before the shell is made because the
    // collider needs its height: 2.5 m above the walls with a dome, otherwise 0.6 m for the
    // parapet alone.
    const bool dome = random_.Index(3) == 0;
    Json building = Shell(name, position, yaw, rt::Vector3(width, height + (dome ? 2.5f : 0.6f), depth));
    const rt::Color& wall = Pick(look_.walls);
    AddChild(building, ShapeObject("Walls", "box", rt::Vector3(0, height / 2, 0), rt::Vector3(width, height, depth), wall));
    AddChild(building, ShapeObject("Parapet", "box", rt::Vector3(0, height + 0.3f, 0),
                                   rt::Vector3(width + 0.2f, 0.6f, depth + 0.2f), Pick(look_.roofs)));
    // The dome's centre lies 0.4 m above the walls, below the parapet's top at 0.6 m, so only its
    // upper part shows. It picks its own roof colour, which may differ from the parapet's, and
    // that extra draw happens only for domed blocks.
    if (dome)
        AddChild(building, ShapeObject("Dome", "sphere", rt::Vector3(0, height + 0.4f, 0),
                                       rt::Vector3(width * 0.5f, width * 0.45f, width * 0.5f), Pick(look_.roofs)));
    // A single bar along the front stands for the row of beam ends; its centre is half its 0.5 m
    // depth outside the wall, so it starts at the wall face.
    Json beams = ShapeObject("Beams", "box", rt::Vector3(0, height - 0.6f, depth / 2 + 0.25f),
                             rt::Vector3(width * 0.9f, 0.22f, 0.5f), kTrunk);
    AddChild(building, beams);
    AddChild(building, ShapeObject("Door", "box", rt::Vector3(-width * 0.2f, 1.1f, depth / 2 + 0.03f),
                                   rt::Vector3(1.1f, 2.2f, 0.08f), kDoor));
    AddChild(building, ShapeObject("Window", "box", rt::Vector3(width * 0.25f, height * 0.55f, depth / 2 + 0.03f),
                                   rt::Vector3(0.9f, 0.9f, 0.08f), look_.windows));
    return building;
}

// Downtown: glass towers girded by floor bands every few storeys, a roof box and a mast; lit windows.
Json CityTheme::Tower(const std::string& name, const rt::Vector3& position, float yaw, float footprint,
                      bool distant) const {
    const float width = random_.Range(footprint - 2, footprint), depth = random_.Range(footprint - 2, footprint);
    // The footprint alone tells the two sizes apart: under 8 m the tower is a low one of 7 to 12
    // m, from 8 m on it rises 18 to 42 m.
    const bool kerb = footprint < 8;
    const float height = kerb ? random_.Range(7, 12) : random_.Range(18, 42);
    // A distant tower is never between the camera and the bus: no collider for the camera's rays.
    Json building = distant ? Object(name, position, yaw) : Shell(name, position, yaw, rt::Vector3(width, height + 3, depth));
    Json glass = ShapeObject("Glass", "box", rt::Vector3(0, height / 2, 0), rt::Vector3(width, height, depth),
                             Pick(look_.walls));
    // The whole glass body takes the window colour as its emission, so a tower needs no separate
    // window shapes.
    AddChild(building, Glow(glass, look_.windows));
    // Picked once and used for both the bands and the roof box, so these match. A distant tower
    // draws it too, for its roof, and thus uses as many draws as a near one.
    const rt::Color& band = Pick(look_.roofs);
    const float spacing = kerb ? 5.0f : 10.0f;  // m between floor bands
    int floor = 0;
    // The counter only numbers the names. At a height of 30 the bands sit at 0.4, 10.4 and 20.4 m;
    // a kerb tower of 11 m has them at 0.4, 5.4 and 10.4 m. A distant tower fails the condition at
    // once and gets none.
    for (float y = 0.4f; !distant && y < height; y += spacing)
        AddChild(building, ShapeObject(fmt::format("Band_{0}", floor++), "box", rt::Vector3(0, y, 0),
                                       rt::Vector3(width + 0.3f, 0.8f, depth + 0.3f), band));
    AddChild(building, ShapeObject("Roof", "box", rt::Vector3(0, height + 0.9f, 0),
                                   rt::Vector3(width * 0.6f, 1.8f, depth * 0.6f), band));
    if (!kerb && !distant)
        AddChild(building, ShapeObject("Mast", "cylinder", rt::Vector3(0, height + 3, 0),
                                       rt::Vector3(0.25f, 4.0f, 0.25f), kMetal));
    return building;
}

// Size, turn and leaf colour are drawn first for every theme. The scale sits on the parent, so the
// shape sizes below are those of a tree at scale 1, and a trunk of 1.6 m ends up between 1.28 and
// 2.08 m.
Json CityTheme::Tree(const std::string& name, const rt::Vector3& position) const {
    const float scale = random_.Range(0.8f, 1.3f);
    Json tree = Object(name, position, random_.Range(0, 360), rt::Vector3(scale, scale, scale));
    const rt::Color& leaves = Pick(look_.leaves);
    const std::string& theme = look_.theme;
    if (theme == "snow") {  // a pine: three tiers with snow on the top one
        AddChild(tree, ShapeObject("Trunk", "cylinder", rt::Vector3(0, 0.5f, 0), rt::Vector3(0.4f, 1.0f, 0.4f), kTrunk));
        AddChild(tree, ShapeObject("Tier_1", "cone", rt::Vector3(0, 1.0f, 0), rt::Vector3(3.0f, 2.6f, 3.0f), leaves));
        AddChild(tree, ShapeObject("Tier_2", "cone", rt::Vector3(0, 2.2f, 0), rt::Vector3(2.3f, 2.2f, 2.3f), leaves));
        AddChild(tree, ShapeObject("Tier_3", "cone", rt::Vector3(0, 3.3f, 0), rt::Vector3(1.5f, 1.8f, 1.5f), kSnow));
    } else if (theme == "desert") {  // a saguaro cactus with two arms
        AddChild(tree, ShapeObject("Stem", "capsule", rt::Vector3(0, 1.6f, 0), rt::Vector3(0.6f, 3.2f, 0.6f), leaves));
        AddChild(tree, ShapeObject("ArmL", "capsule", rt::Vector3(-0.55f, 1.9f, 0), rt::Vector3(0.4f, 1.4f, 0.4f), leaves));
        AddChild(tree, ShapeObject("ArmR", "capsule", rt::Vector3(0.55f, 2.3f, 0), rt::Vector3(0.4f, 1.2f, 0.4f), leaves));
    } else if (theme == "harbour" && random_.Index(2) == 0) {  // a palm-like shore tree
        AddChild(tree, ShapeObject("Trunk", "cylinder", rt::Vector3(0, 2.0f, 0), rt::Vector3(0.3f, 4.0f, 0.3f), kTrunk));
        AddChild(tree, ShapeObject("Crown", "sphere", rt::Vector3(0, 4.2f, 0), rt::Vector3(3.0f, 1.0f, 3.0f), leaves));
    } else {
        AddChild(tree, ShapeObject("Trunk", "cylinder", rt::Vector3(0, 0.8f, 0), rt::Vector3(0.4f, 1.6f, 0.4f), kTrunk));
        // A round or a pointed crown with equal chance. Harbour trees that missed the palm branch
        // arrive here after one draw more than other themes, because the theme test before &&
        // keeps those from drawing.
        if (random_.Index(2) == 0)
            AddChild(tree, ShapeObject("Crown", "sphere", rt::Vector3(0, 2.6f, 0), rt::Vector3(2.4f, 2.4f, 2.4f), leaves));
        else
            AddChild(tree, ShapeObject("Crown", "cone", rt::Vector3(0, 1.5f, 0), rt::Vector3(2.2f, 3.4f, 2.2f), leaves));
    }
    return tree;
}

// Odd indices give the theme's own furniture and even ones a street lamp, so a caller that counts
// upwards along the kerb alternates the two. A negative odd index also gives a lamp, since its
// remainder is -1 and not 1.
Json CityTheme::KerbProp(const std::string& name, const rt::Vector3& position, float yaw, int index) const {
    Json prop = Object(name, position, yaw);
    const std::string& theme = look_.theme;
    if (index % 2 == 1 && theme == "harbour") {  // mooring bollards and a crate stack
        AddChild(prop, ShapeObject("Crate", "box", rt::Vector3(0, 0.5f, 0), rt::Vector3(1.0f, 1.0f, 1.0f),
                                   rt::Color{0.72f, 0.52f, 0.30f, 1}));
        AddChild(prop, ShapeObject("Crate_2", "box", rt::Vector3(0.1f, 1.4f, 0), rt::Vector3(0.8f, 0.8f, 0.8f),
                                   rt::Color{0.62f, 0.44f, 0.26f, 1}));
        AddChild(prop, ShapeObject("Bollard", "cylinder", rt::Vector3(1.2f, 0.4f, 0), rt::Vector3(0.4f, 0.8f, 0.4f), kMetal));
    } else if (index % 2 == 1 && theme == "snow") {  // a snowman
        AddChild(prop, ShapeObject("Base", "sphere", rt::Vector3(0, 0.5f, 0), rt::Vector3(1.0f, 1.0f, 1.0f), kSnow));
        AddChild(prop, ShapeObject("Body", "sphere", rt::Vector3(0, 1.25f, 0), rt::Vector3(0.75f, 0.75f, 0.75f), kSnow));
        AddChild(prop, ShapeObject("Head", "sphere", rt::Vector3(0, 1.85f, 0), rt::Vector3(0.5f, 0.5f, 0.5f), kSnow));
        AddChild(prop, ShapeObject("Hat", "cylinder", rt::Vector3(0, 2.15f, 0), rt::Vector3(0.4f, 0.35f, 0.4f),
                                   rt::Color{0.15f, 0.15f, 0.2f, 1}));
        // A quarter turn about x tips the upright cone forward, so the nose points along local +z.
        AddChild(prop, Rotated(ShapeObject("Nose", "cone", rt::Vector3(0, 1.85f, 0.3f), rt::Vector3(0.1f, 0.35f, 0.1f),
                                           rt::Color{1.0f, 0.5f, 0.1f, 1}),
                               rt::Vector3(90, 0, 0)));
    } else if (index % 2 == 1 && theme == "desert") {  // a rock pile
        AddChild(prop, ShapeObject("Rock", "sphere", rt::Vector3(0, 0.3f, 0), rt::Vector3(1.6f, 0.8f, 1.2f),
                                   rt::Color{0.72f, 0.45f, 0.32f, 1}));
        AddChild(prop, ShapeObject("Rock_2", "sphere", rt::Vector3(0.8f, 0.2f, 0.3f), rt::Vector3(0.8f, 0.5f, 0.7f),
                                   rt::Color{0.80f, 0.55f, 0.38f, 1}));
    } else if (index % 2 == 1 && theme == "downtown") {  // a hydrant and a bench
        AddChild(prop, ShapeObject("Hydrant", "capsule", rt::Vector3(0, 0.45f, 0), rt::Vector3(0.35f, 0.9f, 0.35f),
                                   rt::Color{0.95f, 0.25f, 0.2f, 1}));
        AddChild(prop, ShapeObject("Bench", "box", rt::Vector3(1.4f, 0.45f, 0), rt::Vector3(1.8f, 0.15f, 0.6f),
                                   rt::Color{0.45f, 0.32f, 0.25f, 1}));
    } else if (index % 2 == 1) {  // suburb: a flower bed
        AddChild(prop, ShapeObject("Bed", "box", rt::Vector3(0, 0.2f, 0), rt::Vector3(2.4f, 0.4f, 1.0f),
                                   rt::Color{0.62f, 0.46f, 0.34f, 1}));
        // Each of the three flowers, at -0.8, 0 and 0.8 m along the bed, draws its own colour, so
        // repeats are possible. This is the one kerb prop that uses the random generator.
        const std::array<rt::Color, 3> petals{{{1.0f, 0.45f, 0.6f, 1}, {1.0f, 0.9f, 0.35f, 1}, {0.95f, 0.95f, 1, 1}}};
        for (int i = 0; i < 3; ++i)
            AddChild(prop, ShapeObject(fmt::format("Flower_{0}", i), "sphere", rt::Vector3(-0.8f + 0.8f * i, 0.55f, 0),
                                       rt::Vector3(0.5f, 0.5f, 0.5f), petals[static_cast<size_t>(random_.Index(3))]));
    } else {  // a street lamp
        AddChild(prop, ShapeObject("Pole", "cylinder", rt::Vector3(0, 2, 0), rt::Vector3(0.16f, 4, 0.16f), kMetal));
        Json lamp = ShapeObject("Lamp", "sphere", rt::Vector3(0, 4.1f, 0), rt::Vector3(0.5f, 0.5f, 0.5f), kLampGlow);
        // Only downtown and snow lamps shine; elsewhere the sphere is just painted in the pale
        // lamp colour.
        AddChild(prop, theme == "downtown" || theme == "snow" ? Glow(lamp, rt::Color{0.6f, 0.55f, 0.35f, 1}) : lamp);
    }
    return prop;
}

// Downtown gives a tower each time, the desert a mesa about once in three, and everything else
// falls back to the theme's tree. The theme is tested before the draw, so only the desert spends
// one on that choice.
Json CityTheme::FarProp(const std::string& name, const rt::Vector3& position) const {
    const std::string& theme = look_.theme;
    if (theme == "desert" && random_.Index(3) == 0) {  // a mesa on the horizon
        const float w = random_.Range(14, 26), h = random_.Range(8, 16);
        Json mesa = Object(name, position, random_.Range(0, 90));
        AddChild(mesa, ShapeObject("Rock", "box", rt::Vector3(0, h / 2, 0), rt::Vector3(w, h, w * 0.7f),
                                   rt::Color{0.78f, 0.42f, 0.28f, 1}));
        // The cap is 1 m thick, rests on the rock and overhangs it by 1 m on each side: a 20 by 14
        // m rock carries a 22 by 16 m cap.
        AddChild(mesa, ShapeObject("Cap", "box", rt::Vector3(0, h + 0.5f, 0), rt::Vector3(w + 2, 1.0f, w * 0.7f + 2),
                                   rt::Color{0.70f, 0.36f, 0.24f, 1}));
        return mesa;
    }
    if (theme == "downtown") {  // more towers further out
        // A footprint of 12 is above the kerb limit in Tower, so these rise to the full 18 to 42
        // m.
        return Tower(name, position, random_.Range(0, 90), 12, true);
    }
    return Tree(name, position);
}

}  // namespace LevelAuthor
