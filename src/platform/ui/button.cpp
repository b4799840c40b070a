/*
 * Keeps a small press state from pointer events and derives the tint from it. Every change of
 * state, colours or target ends in ApplyTint, which recomputes the tint from scratch, so no caller
 * has to know which tint was showing before.
 */
#include "platform/ui/button.h"

#include "platform/engine/game_object.h"

namespace rt {

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    ApplyTint();
}

// Looked up on each call, so a lost or unset reference falls back to the object's own Graphic; the
// result can still be null.
Graphic* Button::targetGraphic() const {
    if (Graphic* graphic = targetGraphic_.Get()) return graphic;
    return gameObject()->GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // White multiplies to no change, so the graphic being left does not keep a pressed or disabled
    // tint.
    if (Graphic* old = targetGraphic()) old->SetTint({1, 1, 1, 1});
    targetGraphic_ = graphic;
    ApplyTint();
}

void Button::SetColors(const Color& normal, const Color& pressed, const Color& disabled) {
    normalColor_ = normal;
    pressedColor_ = pressed;
    disabledColor_ = disabled;
    ApplyTint();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // Forgets the press, so a button disabled while held down does not come back looking pressed.
    pressedBy_ = nullptr;
    pointerInside_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* graphic = targetGraphic();
    if (graphic == nullptr) return;
    // Tested first, so a held button shows the disabled colour. The press is still tracked, and
    // making it interactable again mid-press brings up the pressed colour.
    if (!interactable_) {
        graphic->SetTint(disabledColor_);
    } else if (pressedBy_ != nullptr && pointerInside_) {
        graphic->SetTint(pressedColor_);
    } else {
        graphic->SetTint(normalColor_);
    }
}

bool Button::HandlesEvent(EventTriggerType kind) const {
    switch (kind) {
        case EventTriggerType::PointerDown:
        case EventTriggerType::PointerUp:
        case EventTriggerType::PointerClick:
        case EventTriggerType::PointerEnter:
        case EventTriggerType::PointerExit:
            return true;
        default:
            return false;
    }
}

void Button::HandleEvent(EventTriggerType kind, PointerEventData* data) {
    switch (kind) {
        case EventTriggerType::PointerDown:
            pressedBy_ = data;
            pointerInside_ = true;
            break;
        case EventTriggerType::PointerUp:
            // The latest finger down owns the press: if A goes down, then B, lifting A leaves the
            // button pressed until B lifts.
            if (data == pressedBy_) pressedBy_ = nullptr;
            break;
        case EventTriggerType::PointerEnter:
            pointerInside_ = true;
            break;
        case EventTriggerType::PointerExit:
            pointerInside_ = false;
            break;
        case EventTriggerType::PointerClick:
            if (interactable_ && isActiveAndEnabled()) onClick_.Invoke();
            break;
        default:
            break;
    }
    ApplyTint();
}

}  // namespace rt
