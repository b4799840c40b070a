#include "widgets.h"

#include "palette.h"
#include "shapes.h"

namespace ui_sprites {

namespace {

// A big rounded button: 192 x 168, face 176 x 136 with a 14-pixel lip. Stretch it sideways.
UiSprite Button(const char* name, Rgba colour) {
    UiSprite sprite{name, Canvas(192, 168), {64, 84, 64, 60}};
    Shape face = RoundedBox({8, 6}, {184, 138}, 50);
    PaintLit(sprite.image, face, 6, 138, Look{.face = colour, .lip = 14, .gloss = 0.28f});
    return sprite;
}

// The white look of panels and bubbles: a lip in the panels' own edge colour (a darkened white would
// look dirty) and a wide soft shadow.
Look PanelLook(float lip, float shadowOffset, float shadowSoftness, float shadowAlpha) {
    return Look{.face = palette::kPanel,
                .lift = 2.0f,
                .lip = lip,
                .lipColour = palette::kPanelEdge,
                .shadowOffset = shadowOffset,
                .shadowSoftness = shadowSoftness,
                .shadowAlpha = shadowAlpha,
                .gloss = 0};
}

// The settlement panel: white, rounded by 56.
UiSprite SettlementPanel() {
    UiSprite sprite{"Panel_Settlement", Canvas(256, 256), {80, 96, 80, 80}};
    PaintLit(sprite.image, RoundedBox({14, 10}, {242, 228}, 56), 10, 228, PanelLook(10, 8, 12, 0.3f));
    return sprite;
}

// A speech bubble with its tail in the bottom-left corner cell, so stretching never bends the tail.
UiSprite TooltipBubble() {
    UiSprite sprite{"Tooltip_Bubble", Canvas(288, 240), {120, 124, 72, 64}};
    Shape body = RoundedBox({10, 8}, {278, 172}, 52);
    Shape tail = Offset(Polygon({{54, 150}, {108, 150}, {44, 210}}), 5);
    PaintLit(sprite.image, Union(body, tail), 8, 172, PanelLook(6, 6, 8, 0.25f));
    return sprite;
}

// The coin counter's backing: a dark, see-through pill with a faint light rim.
UiSprite CoinPill() {
    UiSprite sprite{"Coin_Pill", Canvas(176, 104), {52, 50, 52, 50}};
    Shape pill = RoundedBox({8, 8}, {168, 96}, 44);
    sprite.image.Fill(pill, Solid(WithAlpha(palette::kNight, 0.5f)));
    sprite.image.Fill(Intersect(Outline(Offset(pill, -1.5f), 3), pill), Solid(Rgba{1, 1, 1, 0.16f}));
    return sprite;
}

// The stop bar's track: a dark pill with an inner shadow along its top.
UiSprite ProgressTrack() {
    UiSprite sprite{"Progress_Track", Canvas(144, 68), {36, 32, 36, 32}};
    Shape track = RoundedBox({4, 4}, {140, 64}, 30);
    sprite.image.Fill(track, Solid(WithAlpha(palette::kNight, 0.45f)));
    // The inner shadow: the track less itself moved down, so it thins out towards the ends.
    sprite.image.Fill(Intersect(Subtract(track, Translate(track, {0, 4})), Offset(track, -0.5f)),
                      Solid(Rgba{0, 0, 0, 0.28f}));
    sprite.image.Fill(Intersect(Outline(Offset(track, -1), 2), Below(40)), Solid(Rgba{1, 1, 1, 0.18f}));
    return sprite;
}

// One segment of the stop bar (one per stop), sitting inside the track.
UiSprite Segment(const char* name, Rgba colour) {
    UiSprite sprite{name, Canvas(88, 52), {24, 28, 24, 22}};
    Shape face = RoundedBox({3, 3}, {85, 42}, 19);
    PaintLit(sprite.image, face, 3, 42,
             Look{.face = colour,
                  .lift = 1.15f,
                  .lip = 6,
                  .shadowOffset = 1,
                  .shadowSoftness = 2,
                  .shadowAlpha = 0.25f,
                  .gloss = 0.32f});
    return sprite;
}

// A home-screen stage marker in white and greys: the screen tints it per stage (done, current, ahead).
UiSprite StageMarker() {
    UiSprite sprite{"Stage_Marker", Canvas(112, 68), {32, 36, 32, 28}};
    Shape face = RoundedBox({6, 4}, {106, 52}, 22);
    PaintLit(sprite.image, face, 4, 52,
             Look{.face = ParseHex("#E9EEF4"),
                  .lift = 1.6f,
                  .lip = 8,
                  .lipShade = 0.74f,
                  .shadowOffset = 2,
                  .shadowSoftness = 4,
                  .shadowAlpha = 0.25f,
                  .gloss = 0.35f});
    return sprite;
}

// A plain white rounded rectangle (corner radius 20) for tinted backgrounds.
UiSprite WhiteRoundedRect() {
    UiSprite sprite{"Rounded_Rect", Canvas(64, 64), {24, 24, 24, 24}};
    sprite.image.Fill(RoundedBox({0, 0}, {64, 64}, 20), Solid(Rgba{1, 1, 1, 1}));
    return sprite;
}

}  // namespace

std::vector<UiSprite> DrawWidgets() {
    std::vector<UiSprite> sprites;
    sprites.push_back(Button("Button_Next", palette::kGreen));
    sprites.push_back(Button("Button_Retry", palette::kOrange));
    sprites.push_back(Button("Button_Generic", palette::kBlue));
    sprites.push_back(SettlementPanel());
    sprites.push_back(TooltipBubble());
    sprites.push_back(CoinPill());
    sprites.push_back(ProgressTrack());
    sprites.push_back(Segment("Segment_Pending", palette::kGrey));
    sprites.push_back(Segment("Segment_Riding", palette::kGreen));
    sprites.push_back(Segment("Segment_Delivered", palette::kYellow));
    sprites.push_back(StageMarker());
    sprites.push_back(WhiteRoundedRect());
    return sprites;
}

}  // namespace ui_sprites
