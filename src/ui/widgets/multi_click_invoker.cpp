/*
 * Counts clicks as a small state machine: clickCount 0 means no run is open, and every click
 * renews lastClickTime, so the limit applies between neighbours.
 */
#include "ui/widgets/multi_click_invoker.h"

#include "platform/engine/time.h"

namespace Game {

void MultiClickInvoker::HandleEvent(rt::EventTriggerType kind, rt::PointerEventData* data) {
    if (kind == rt::EventTriggerType::PointerClick) OnPointerClick(data);
}

void MultiClickInvoker::OnPointerClick(rt::PointerEventData* /*eventData*/) {
    const auto t = static_cast<float>(rt::Time::unscaledTime());
    if (clickCount == 0) {
        clickCount = 1;
    } else if (t - lastClickTime > validClickInterval) {
        clickCount = 0;
    } else if (++clickCount == validClickTimes) {
        // Reset before Invoke, so listeners already find the run closed.
        clickCount = 0;
        onClick.Invoke();
    }
    lastClickTime = t;
}

}  // namespace Game
