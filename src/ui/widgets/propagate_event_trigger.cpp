/*
 * Handle, where all the event overrides meet, either runs this trigger's own entries or passes the
 * event upwards, never both.
 */
#include "ui/widgets/propagate_event_trigger.h"

#include <algorithm>
#include <memory>

namespace Game {

rt::GameObject* PropagateEventTrigger::Parent() const {
    rt::Transform* parent = transform()->parent();
    return parent != nullptr ? parent->gameObject() : nullptr;
}

bool PropagateEventTrigger::CheckIsEventTriggerTypeRegister(rt::EventTriggerType type) const {
    return std::ranges::any_of(triggers(), [type](const std::shared_ptr<Entry>& e) { return e->eventID == type; });
}

void PropagateEventTrigger::Handle(rt::EventTriggerType kind, rt::PointerEventData* data) {
    if (CheckIsEventTriggerTypeRegister(kind)) {
        Execute(kind, data);
        return;
    }
    // Dispatch starts at the parent, because starting at this object would find this trigger again
    // and recurse.
    rt::GameObject* parent = Parent();
    if (parent != nullptr && !isStopAllEventPropagate_) rt::ExecuteHierarchy(kind, parent, data);
}

}  // namespace Game
