/*
 * Looks up the button and icon through their references on each call: a missing icon makes On and
 * Off do nothing, while a missing button makes OnClick throw. SetSprites only stores the pair, so
 * the icon changes at the next On or Off.
 */
#include "ui/widgets/toggle_button.h"

#include <stdexcept>
#include <utility>

namespace Game {

rt::Image* ToggleButton::ButtonImage() const {
    rt::Button* b = button.Get();
    return b != nullptr ? dynamic_cast<rt::Image*>(b->targetGraphic()) : nullptr;
}

rt::UIEvent<>& ToggleButton::OnClick() const {
    rt::Button* b = button.Get();
    if (b == nullptr) throw std::logic_error("ToggleButton on " + name() + " has no button");
    return b->onClick();
}

void ToggleButton::On() {
    if (rt::Image* icon = toggleIconImage.Get()) icon->SetSprite(onSprite);
}

void ToggleButton::Off() {
    if (rt::Image* icon = toggleIconImage.Get()) icon->SetSprite(offSprite);
}

void ToggleButton::SetSprites(std::shared_ptr<rt::Sprite> on, std::shared_ptr<rt::Sprite> off) {
    onSprite = std::move(on);
    offSprite = std::move(off);
}

}  // namespace Game
