#include "icons.h"

#include "palette.h"
#include "shapes.h"

namespace ui_sprites {

namespace {

const Rgba kBlack{0, 0, 0, 1};
const Rgba kWhite{1, 1, 1, 1};

// A gold coin, 128 x 128: a deep rim, a bright face with an embossed ring and star, and a shine.
UiSprite Coin() {
    UiSprite sprite{"Coin", Canvas(128, 128)};
    Canvas& c = sprite.image;
    const Point centre(64, 60);
    c.Fill(Circle(centre + Point(0, 7), 55), Solid(WithAlpha(kBlack, 0.25f)), 4);
    c.Fill(Circle(centre + Point(0, 5), 55), Solid(Shade(palette::kGoldDeep, 0.85f)));  // the coin's edge
    c.Fill(Circle(centre, 55), VerticalGradient(ParseHex("#FFB62E"), palette::kGoldDeep, 8, 112));
    c.Fill(Circle(centre, 45), VerticalGradient(ParseHex("#FFE680"), palette::kGold, 18, 102));
    // Embossed ring and star: dark below-right, light above-left, face colour on top.
    c.Fill(Translate(Outline(Circle(centre, 38), 4), {1, 2}), Solid(WithAlpha(palette::kGoldDeep, 0.55f)));
    c.Fill(Translate(Outline(Circle(centre, 38), 4), {-1, -1}), Solid(WithAlpha(kWhite, 0.45f)));
    Shape star = Offset(Star(centre + Point(0, 2), 23, 0.48f), 3);
    c.Fill(Translate(star, {1.5f, 2.5f}), Solid(WithAlpha(palette::kGoldDeep, 0.7f)));
    c.Fill(Translate(star, {-1, -1}), Solid(WithAlpha(kWhite, 0.6f)));
    c.Fill(star, VerticalGradient(ParseHex("#FFD447"), ParseHex("#FFB020"), 36, 86));
    // The shine on the upper left of the face.
    c.Fill(Intersect(Ellipse({44, 36}, {15, 8}), Circle(centre, 44)), Solid(WithAlpha(kWhite, 0.55f)), 1.5f);
    c.Fill(Circle({30, 54}, 4), Solid(WithAlpha(kWhite, 0.5f)), 1);
    return sprite;
}

// A rating star, 128 x 128, rounded, with a darker outline.
UiSprite RatingStar(const char* name, Rgba top, Rgba bottom, Rgba outline, float gloss) {
    UiSprite sprite{name, Canvas(128, 128)};
    Canvas& c = sprite.image;
    Shape star = Offset(Star({64, 68}, 52, 0.5f), 5);
    c.Fill(Translate(Offset(star, 5), {0, 5}), Solid(WithAlpha(kBlack, 0.22f)), 4);
    c.Fill(Offset(star, 5), Solid(outline));
    c.Fill(star, VerticalGradient(top, bottom, 16, 116));
    c.Fill(Intersect(Offset(star, -6), Above(66)), Solid(WithAlpha(kWhite, gloss)));
    return sprite;
}

// The circle the in-race bar shows a level number in: a white rim around a blue disc.
UiSprite LevelCircle() {
    UiSprite sprite{"Level_Circle", Canvas(136, 136)};
    Canvas& c = sprite.image;
    const Point centre(68, 62);
    c.Fill(Circle(centre + Point(0, 8), 58), Solid(WithAlpha(kBlack, 0.28f)), 5);
    c.Fill(Circle(centre + Point(0, 5), 58), Solid(ParseHex("#C9D4E2")));
    c.Fill(Circle(centre, 58), Solid(kWhite));
    c.Fill(Circle(centre, 48), VerticalGradient(ParseHex("#63B6FF"), ParseHex("#2A6FDB"), 14, 110));
    c.Fill(Intersect(Circle(centre, 42), Above(60)), Solid(WithAlpha(kWhite, 0.22f)));
    return sprite;
}

// A white hand pointing up, its index finger touching the screen, with a dark outline.
UiSprite Hand() {
    UiSprite sprite{"Hint_Hand", Canvas(160, 176)};
    Canvas& c = sprite.image;
    Shape finger = Capsule({66, 30}, {66, 96}, 15);
    Shape palm = RoundedBox({48, 82}, {126, 152}, 26);
    Shape knuckles = Union(Union(Capsule({90, 84}, {90, 100}, 13), Capsule({110, 90}, {110, 104}, 12)),
                           Capsule({126, 98}, {126, 110}, 10));
    Shape thumb = Capsule({40, 104}, {58, 128}, 13);
    Shape hand = Union(Union(finger, palm), Union(knuckles, thumb));
    c.Fill(Translate(Offset(hand, 6), {0, 6}), Solid(WithAlpha(kBlack, 0.25f)), 5);
    c.Fill(Offset(hand, 6), Solid(palette::kInk));
    c.Fill(hand, VerticalGradient(kWhite, ParseHex("#DDE5EF"), 20, 156));
    // Creases between the folded fingers and along the thumb.
    const Rgba crease = WithAlpha(palette::kInk, 0.55f);
    c.Fill(Capsule({80, 90}, {80, 104}, 1.6f), Solid(crease));
    c.Fill(Capsule({100, 96}, {100, 108}, 1.6f), Solid(crease));
    c.Fill(Capsule({118, 102}, {118, 112}, 1.6f), Solid(crease));
    c.Fill(Capsule({52, 112}, {62, 124}, 1.6f), Solid(crease));
    // The fingernail.
    c.Fill(RoundedBox({58, 22}, {74, 40}, 7), Solid(ParseHex("#EEF2F7")));
    c.Fill(Outline(RoundedBox({58, 22}, {74, 40}, 7), 2), Solid(WithAlpha(palette::kInk, 0.35f)));
    return sprite;
}

}  // namespace

std::vector<UiSprite> DrawIcons() {
    std::vector<UiSprite> sprites;
    sprites.push_back(Coin());
    sprites.push_back(
        RatingStar("Star_Filled", ParseHex("#FFE45A"), ParseHex("#FFAA16"), ParseHex("#DD7400"), 0.35f));
    sprites.push_back(
        RatingStar("Star_Empty", ParseHex("#DCE3EC"), ParseHex("#B3BFCE"), ParseHex("#8393A8"), 0.3f));
    sprites.push_back(LevelCircle());
    sprites.push_back(Hand());
    return sprites;
}

}  // namespace ui_sprites
