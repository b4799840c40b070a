/*
 * Keeps a list of callbacks by event kind and runs the matching ones when an event arrives.
 * HandleEvent passes each kind to its own virtual method, whose default calls Execute, so a
 * subclass can replace the response to one kind and leave the others alone.
 */
#include "platform/ui/event_trigger.h"

#include <utility>

namespace rt {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType kind, UIEvent<PointerEventData*>::Callback callback) {
    // The reference is to the heap object and not to the vector's slot, so it stays valid when
    // later entries make the vector grow, for as long as the entry itself is owned.
    Entry& entry = *triggers_.emplace_back(std::make_shared<Entry>());
    entry.eventID = kind;
    entry.callback.AddListener(std::move(callback));
    return entry;
}

bool EventTrigger::HandlesEvent(EventTriggerType /*kind*/) const {
    return true;
}

void EventTrigger::HandleEvent(EventTriggerType kind, PointerEventData* data) {
    switch (kind) {
        case EventTriggerType::PointerEnter: OnPointerEnter(data); break;
        case EventTriggerType::PointerExit: OnPointerExit(data); break;
        case EventTriggerType::PointerDown: OnPointerDown(data); break;
        case EventTriggerType::PointerUp: OnPointerUp(data); break;
        case EventTriggerType::PointerClick: OnPointerClick(data); break;
        case EventTriggerType::Drag: OnDrag(data); break;
        case EventTriggerType::Drop: OnDrop(data); break;
        case EventTriggerType::Scroll: OnScroll(data); break;
        case EventTriggerType::UpdateSelected: OnUpdateSelected(data); break;
        case EventTriggerType::Select: OnSelect(data); break;
        case EventTriggerType::Deselect: OnDeselect(data); break;
        case EventTriggerType::Move: OnMove(data); break;
        case EventTriggerType::InitializePotentialDrag: OnInitializePotentialDrag(data); break;
        case EventTriggerType::BeginDrag: OnBeginDrag(data); break;
        case EventTriggerType::EndDrag: OnEndDrag(data); break;
        case EventTriggerType::Submit: OnSubmit(data); break;
        case EventTriggerType::Cancel: OnCancel(data); break;
    }
}

void EventTrigger::Execute(EventTriggerType kind, PointerEventData* data) {
    // By index: a callback may append entries (a listener attached while handling).
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i]->eventID != kind) continue;
        // If the callback clears the list, this copy keeps the entry alive until Invoke returns;
        // the size, read afresh on each pass, is then 0 and ends the loop. An entry of the same
        // kind appended meanwhile runs in this pass too.
        std::shared_ptr<Entry> running = triggers_[i];
        running->callback.Invoke(data);
    }
}

}  // namespace rt
