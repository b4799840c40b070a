#pragma once

#include "platform/ui_toolkit.h"

namespace Game {

// An event trigger that runs its entries only for the kinds it has entries of, and hands every other
// pointer or navigation event to its parent through the hierarchy dispatch (the parent, or the nearest
// ancestor above it that handles that kind, receives the same event data). A button inside a scrolling
// list keeps its clicks and lets drags reach the list. With isStopAllEventPropagate nothing is passed
// on. Listeners are attached like a plain trigger's (one entry per listener).
class PropagateEventTrigger : public rt::EventTrigger {
public:
    // The object of this trigger's parent transform, or null at a root.
    rt::GameObject* Parent() const;
    // Whether any entry has this kind.
    bool CheckIsEventTriggerTypeRegister(rt::EventTriggerType type) const;

    bool isStopAllEventPropagate() const { return isStopAllEventPropagate_; }
    void SetStopAllEventPropagate(bool stop) { isStopAllEventPropagate_ = stop; }

    void OnPointerEnter(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::PointerEnter, data); }
    void OnPointerExit(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::PointerExit, data); }
    void OnDrag(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::Drag, data); }
    void OnDrop(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::Drop, data); }
    void OnPointerDown(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::PointerDown, data); }
    void OnPointerUp(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::PointerUp, data); }
    void OnPointerClick(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::PointerClick, data); }
    void OnSelect(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::Select, data); }
    void OnDeselect(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::Deselect, data); }
    void OnScroll(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::Scroll, data); }
    void OnMove(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::Move, data); }
    void OnUpdateSelected(rt::PointerEventData* data) override {
        Handle(rt::EventTriggerType::UpdateSelected, data);
    }
    void OnInitializePotentialDrag(rt::PointerEventData* data) override {
        Handle(rt::EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::BeginDrag, data); }
    void OnEndDrag(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::EndDrag, data); }
    void OnSubmit(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::Submit, data); }
    void OnCancel(rt::PointerEventData* data) override { Handle(rt::EventTriggerType::Cancel, data); }

    template <class V>
    void VisitFields(V& v) {
        v.Field("isStopAllEventPropagate", isStopAllEventPropagate_);
    }

private:
    // Own entries of `kind`, else the parent's chain, else nothing.
    void Handle(rt::EventTriggerType kind, rt::PointerEventData* data);

    bool isStopAllEventPropagate_ = false;
};

}  // namespace Game
