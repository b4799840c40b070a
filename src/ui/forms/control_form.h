#pragma once

#include <any>

#include "platform/engine/math.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/rect_transform.h"
#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace rt {
class PointerEventData;
}

namespace Game {

// The driving panel: an invisible full-screen touch area (depth Control, under every other screen).
// A finger going down on it posts OnPlayerTouchDownEventArgs, the same finger coming up posts
// OnPlayerTouchUpEventArgs, each with the finger's pointer record (its identity pairs the two) and the
// panel's size, through the event manager's queued post (delivered at its next update). Anything
// drawn above it that takes raycasts (the black mask's block, a settlement panel) swallows the touch.
// Opened once and never closed; the listeners and the size are set up once, in OnInit.
class ControlForm : public GameUIFormLogic {
public:
    static int UniqueId() { return RegisteredFormId<ControlForm>("ControlForm", UiDepth::Control); }
    int FormType() const override { return UniqueId(); }

    void OnInit(const std::any& userData) override;

    // Width and height of the touch area (canvas units), as measured in OnInit.
    rt::Vector2 ControlPanelSize() const { return controlPanelSize; }
    rt::RectTransform* TouchRectTransform() const { return touchiRectTransform.Get(); }

    template <class V>
    void VisitFields(V& v) {
        GameUIFormLogic::VisitFields(v);
        v.RequiredField("touchiRectTransform", touchiRectTransform);
    }

private:
    // Queues a touch event of the finger; nothing without an event manager.
    template <class TArgs>
    void Post(rt::PointerEventData* data);

    rt::ObjectRef<rt::RectTransform> touchiRectTransform;
    rt::Vector2 controlPanelSize{0, 0};
};

}  // namespace Game
