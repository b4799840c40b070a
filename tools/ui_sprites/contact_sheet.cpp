/*
 * Draws sprites onto one sheet, full size above and half size below. ContactSheet first gathers
 * the pictures, adding a stretched copy for a sprite with a border and tinted copies for
 * Stage_Marker. Two Shelf objects then place them in rows. The sheet's height comes from both
 * shelves, so every picture must be added before the sheet is created and drawn.
 */
#include "contact_sheet.h"

#include <algorithm>

namespace ui_sprites {

namespace {

constexpr int kSheetWidth = 1500;
constexpr int kGap = 24;

// Source coordinate of target coordinate t along one axis of a nine-slice stretch.
int SliceSource(int t, int target, int source, int low, int high) {
    // The two ends are copied pixel for pixel and only the middle is stretched. With source 100,
    // target 250 and borders of 20, t = 10 reads 10, t = 240 reads 90 and t = 125 reads 20 + 105 *
    // 60 / 210 = 50.
    if (t < low) return t;
    if (t >= target - high) return t - (target - source);
    int middle = source - low - high;
    return low + (t - low) * middle / std::max(1, target - low - high);
}

Canvas Stretched(const UiSprite& sprite, int width, int height) {
    const Canvas& from = sprite.image;
    Canvas to(width, height);
    // border is (left, bottom, right, top); rows run from the top.
    const int left = static_cast<int>(sprite.border.x);
    const int bottom = static_cast<int>(sprite.border.y);
    const int right = static_cast<int>(sprite.border.z);
    const int top = static_cast<int>(sprite.border.w);
    for (int y = 0; y < height; ++y) {
        // Rows run downwards, so the top border is the low end here.
        int sy = SliceSource(y, height, from.height(), top, bottom);
        for (int x = 0; x < width; ++x)
            to.Set(x, y, from.At(SliceSource(x, width, from.width(), left, right), sy));
    }
    return to;
}

Canvas HalfSize(const Canvas& from) {
    // An odd last row or column is dropped, so 25 pixels become 12, while a side of one pixel
    // stays at one.
    Canvas to(std::max(1, from.width() / 2), std::max(1, from.height() / 2));
    for (int y = 0; y < to.height(); ++y) {
        for (int x = 0; x < to.width(); ++x) {
            // Premultiplied pixels average exactly.
            Rgba sum{0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const Rgba& p = from.At(x * 2 + dx, y * 2 + dy);
                    sum = {sum.r + p.r / 4, sum.g + p.g / 4, sum.b + p.b / 4, sum.a + p.a / 4};
                }
            }
            to.Set(x, y, sum);
        }
    }
    return to;
}

// Places pictures left to right, wrapping into rows.
class Shelf {
public:
    void Add(Canvas picture) {
        // The x_ > kGap test keeps a picture wider than the sheet from wrapping off a row that is
        // still empty.
        if (x_ + picture.width() + kGap > kSheetWidth && x_ > kGap) {
            y_ += rowHeight_ + kGap;
            x_ = kGap;
            rowHeight_ = 0;
        }
        placed_.push_back({x_, y_, std::move(picture)});
        // The picture has been moved from, so its size is read from the stored copy.
        x_ += placed_.back().picture.width() + kGap;
        rowHeight_ = std::max(rowHeight_, placed_.back().picture.height());
    }
    // Includes the row still being filled and a gap below it.
    int Height() const { return y_ + rowHeight_ + kGap; }
    void DrawOnto(Canvas& sheet, int top) const {
        for (const Placed& p : placed_) sheet.Draw(p.picture, p.x, top + p.y);
    }

private:
    struct Placed {
        int x, y;
        Canvas picture;
    };
    std::vector<Placed> placed_;
    int x_ = kGap;
    int y_ = kGap;
    int rowHeight_ = 0;
};

}  // namespace

Canvas ContactSheet(const std::vector<UiSprite>& sprites) {
    std::vector<Canvas> pictures;
    for (const UiSprite& s : sprites) {
        pictures.push_back(s.image);
        bool sliced = s.border.x + s.border.y + s.border.z + s.border.w > 0;
        // Multiplying before dividing keeps the fraction: 100 x 80 becomes 250 x 100.
        if (sliced) pictures.push_back(Stretched(s, s.image.width() * 5 / 2, s.image.height() * 5 / 4));
        if (s.name == "Stage_Marker") {
            for (const char* tint : {"#5CC92E", "#FFB52A", "#7C8DA6"}) {
                Canvas tinted(s.image.width(), s.image.height());
                tinted.Draw(s.image, 0, 0, ParseHex(tint));
                pictures.push_back(std::move(tinted));
            }
        }
    }
    Shelf full;
    Shelf half;
    for (const Canvas& p : pictures) {
        full.Add(p);
        // Halving can change where rows wrap, so the half-size pictures need a shelf of their own.
        half.Add(HalfSize(p));
    }
    Canvas sheet(kSheetWidth, full.Height() + half.Height());
    sheet.Fill([](Point) { return -1.0f; }, Solid(ParseHex("#808080")));
    full.DrawOnto(sheet, 0);
    half.DrawOnto(sheet, full.Height());
    return sheet;
}

}  // namespace ui_sprites
