/*
 * Builds the lit look from back to front: shadow, lip, face, gloss, each partly covering the one
 * before, so the order of the fills matters.
 */
#include <algorithm>

#include "shapes.h"
#include "ui_sprite.h"

namespace ui_sprites {

void PaintLit(Canvas& canvas, const Shape& shape, float top, float bottom, const Look& look) {
    const Rgba black{0, 0, 0, 1};
    if (look.shadowAlpha > 0) {
        // The lip lengthens the body downwards, so the shadow is moved by the lip as well as its
        // own offset.
        canvas.Fill(Translate(shape, {0, look.lip + look.shadowOffset}),
                    Solid(WithAlpha(black, look.shadowAlpha)), look.shadowSoftness);
    }
    if (look.lip > 0)
        canvas.Fill(Translate(shape, {0, look.lip}),
                    Solid(look.lipColour.value_or(Shade(look.face, look.lipShade))));
    canvas.Fill(shape, VerticalGradient(Shade(look.face, look.lift), look.face, top, bottom));
    if (look.gloss > 0) {
        // The upper 45% of the face, inset so that a rim of the face colour stays around it.
        float inset = std::min(6.0f, (bottom - top) * 0.08f);
        // The inset is 4 for a face 50 pixels tall and stops at 6 from 75 upwards.
        Shape upper = Intersect(Offset(shape, -inset), Above(top + (bottom - top) * 0.45f));
        canvas.Fill(upper, VerticalGradient(Rgba{1, 1, 1, look.gloss}, Rgba{1, 1, 1, look.gloss * 0.35f}, top,
                                            top + (bottom - top) * 0.45f));
    }
}

}  // namespace ui_sprites
