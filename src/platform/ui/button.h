#pragma once

#include "platform/engine/component.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/event_kind.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace rt {

// A pressable control over a target graphic (by default the first Graphic on its object). It tints the
// target: normalColor at rest, pressedColor while a finger that went down on it is inside it, and
// disabledColor when not interactable (the tint multiplies the graphic's own colour). A click (down
// and up on it by the same finger, without a drag) fires onClick only while interactable. It takes
// pointer down, up, click, enter and exit events, so they stop here whether or not it is interactable.
class Button : public Component, public UIEventHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    Color normalColor() const { return normalColor_; }
    Color pressedColor() const { return pressedColor_; }
    Color disabledColor() const { return disabledColor_; }
    void SetColors(const Color& normal, const Color& pressed, const Color& disabled);

    UIEvent<>& onClick() { return onClick_; }

    bool HandlesEvent(EventTriggerType kind) const override;
    void HandleEvent(EventTriggerType kind, PointerEventData* data) override;

    template <class V>
    void VisitFields(V& v) {
        v.Field("interactable", interactable_);
        v.Field("targetGraphic", targetGraphic_);
        v.Field("normalColor", normalColor_);
        v.Field("pressedColor", pressedColor_);
        v.Field("disabledColor", disabledColor_);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyTint();

    bool interactable_ = true;
    ObjectRef<Graphic> targetGraphic_;
    Color normalColor_{1, 1, 1, 1};
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    UIEvent<> onClick_;
    PointerEventData* pressedBy_ = nullptr;  // the finger holding it down, while down
    bool pointerInside_ = false;
};

}  // namespace rt
