#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/event_kind.h"
#include "platform/ui/ui_event.h"

namespace rt {

// Runs callbacks for pointer and navigation events on its object. It handles all 17 kinds (so an
// event sent up the hierarchy stops here even for a kind without an entry); each kind's handler is a
// virtual that runs the callbacks of every entry of that kind, in entry order. Subclasses override
// HandlesEvent or the per-kind handlers to pass kinds on (the propagating trigger of the forms).
class EventTrigger : public Component, public UIEventHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData*> callback;
    };

    // Entries in the order added; several may share a kind (all of them run). Shared, so that a
    // callback may clear the list while its own entry runs.
    std::vector<std::shared_ptr<Entry>>& triggers() { return triggers_; }
    const std::vector<std::shared_ptr<Entry>>& triggers() const { return triggers_; }
    // Appends an entry of `kind` with one callback; returns it for more.
    Entry& AddEntry(EventTriggerType kind, UIEvent<PointerEventData*>::Callback callback);

    bool HandlesEvent(EventTriggerType kind) const override;
    void HandleEvent(EventTriggerType kind, PointerEventData* data) override;

    virtual void OnPointerEnter(PointerEventData* data) { Execute(EventTriggerType::PointerEnter, data); }
    virtual void OnPointerExit(PointerEventData* data) { Execute(EventTriggerType::PointerExit, data); }
    virtual void OnDrag(PointerEventData* data) { Execute(EventTriggerType::Drag, data); }
    virtual void OnDrop(PointerEventData* data) { Execute(EventTriggerType::Drop, data); }
    virtual void OnPointerDown(PointerEventData* data) { Execute(EventTriggerType::PointerDown, data); }
    virtual void OnPointerUp(PointerEventData* data) { Execute(EventTriggerType::PointerUp, data); }
    virtual void OnPointerClick(PointerEventData* data) { Execute(EventTriggerType::PointerClick, data); }
    virtual void OnSelect(PointerEventData* data) { Execute(EventTriggerType::Select, data); }
    virtual void OnDeselect(PointerEventData* data) { Execute(EventTriggerType::Deselect, data); }
    virtual void OnScroll(PointerEventData* data) { Execute(EventTriggerType::Scroll, data); }
    virtual void OnMove(PointerEventData* data) { Execute(EventTriggerType::Move, data); }
    virtual void OnUpdateSelected(PointerEventData* data) { Execute(EventTriggerType::UpdateSelected, data); }
    virtual void OnInitializePotentialDrag(PointerEventData* data) {
        Execute(EventTriggerType::InitializePotentialDrag, data);
    }
    virtual void OnBeginDrag(PointerEventData* data) { Execute(EventTriggerType::BeginDrag, data); }
    virtual void OnEndDrag(PointerEventData* data) { Execute(EventTriggerType::EndDrag, data); }
    virtual void OnSubmit(PointerEventData* data) { Execute(EventTriggerType::Submit, data); }
    virtual void OnCancel(PointerEventData* data) { Execute(EventTriggerType::Cancel, data); }

protected:
    // Runs the callbacks of every entry of `kind`, in entry order.
    void Execute(EventTriggerType kind, PointerEventData* data);

private:
    std::vector<std::shared_ptr<Entry>> triggers_;
};

}  // namespace rt
