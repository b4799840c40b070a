/*
 * Turns pointer presses and releases on the touch area into game events. OnInit measures the area
 * and attaches two listeners, which both go through Post and differ in the event type alone.
 */
#include "ui/forms/control_form.h"

#include "core/events/on_player_touch_down_event_args.h"
#include "core/events/on_player_touch_up_event_args.h"
#include "core/framework.h"
#include "platform/engine/game_object.h"
#include "platform/framework/event_manager.h"
#include "ui/ui_utility.h"

namespace Game {

// Each event carries the size stored by OnInit, so a later change of the area's size does not
// reach it.
template <class TArgs>
void ControlForm::Post(rt::PointerEventData* data) {
    if (rt::EventManager* events = Framework::EventComponent())
        events->Fire(this, TArgs::Create(data, controlPanelSize));
}

void ControlForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);  // binds the canvas to the UI camera, so the layout is final
    rt::RectTransform* area = touchiRectTransform.Get();
    controlPanelSize = area->size();
    UIUtility::AddEventListener(area->gameObject(), rt::EventTriggerType::PointerDown,
                                [this](rt::PointerEventData* data) { Post<OnPlayerTouchDownEventArgs>(data); });
    UIUtility::AddEventListener(area->gameObject(), rt::EventTriggerType::PointerUp,
                                [this](rt::PointerEventData* data) { Post<OnPlayerTouchUpEventArgs>(data); });
}

}  // namespace Game
