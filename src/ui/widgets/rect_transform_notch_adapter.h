#pragma once

#include "platform/engine/component.h"

namespace Game {

// Keeps a full-screen panel out of a display notch: once, when created (Awake), on a screen with a
// notch it stretches its rectangle over the parent and insets the bottom and top edges by the parts of
// the screen outside the safe area, scaled from pixels to the rectangle's units. Horizontal offsets
// become 0. Without a notch (or without a rectangle) the panel is left as it is.
class RectTransformNotchAdapter : public rt::Component {
protected:
    void Awake() override;
};

}  // namespace Game
