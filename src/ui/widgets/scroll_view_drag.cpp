/*
 * Turns drag and wheel events into a distance in content units, positive towards the list's end,
 * and applies it through ScrollBy. The sign convention of the resulting anchored position is the
 * one ScrollListEnhancement reads as its scroll offset.
 */
#include "ui/widgets/scroll_view_drag.h"

#include <algorithm>

namespace Game {

bool ScrollViewDrag::HandlesEvent(rt::EventTriggerType kind) const {
    // The begin, end and potential-drag kinds are claimed although HandleEvent does nothing for
    // them, so hierarchy dispatch does not carry them on to an ancestor.
    return kind == rt::EventTriggerType::Drag || kind == rt::EventTriggerType::Scroll ||
           kind == rt::EventTriggerType::BeginDrag || kind == rt::EventTriggerType::EndDrag ||
           kind == rt::EventTriggerType::InitializePotentialDrag;
}

void ScrollViewDrag::HandleEvent(rt::EventTriggerType kind, rt::PointerEventData* data) {
    if (data == nullptr || !viewport || !content) return;
    if (kind == rt::EventTriggerType::Drag) {
        // Dragging up (positive screen y) moves a vertical list towards its end; dragging left a
        // horizontal one.
        const float pixels = horizontal ? -data->delta.x : data->delta.y;
        ScrollBy(pixels * UnitsPerPixel());
    } else if (kind == rt::EventTriggerType::Scroll) {
        // Wheel away from the user scrolls back towards the start.
        ScrollBy(-data->scrollDelta.y * wheelStep);
    }
}

void ScrollViewDrag::ScrollBy(float units) {
    const rt::Vector2 view = viewport->size();
    const rt::Vector2 extent = content->size();
    rt::Vector2 p = content->anchoredPosition();
    if (horizontal) {
        // Content 1000 wide in a view of 400 may range from -600 to 0. Content smaller than the
        // view gets 0 for both limits and stays put.
        p.x = std::clamp(p.x - units, -std::max(0.0f, extent.x - view.x), 0.0f);
    } else {
        p.y = std::clamp(p.y + units, 0.0f, std::max(0.0f, extent.y - view.y));
    }
    content->SetAnchoredPosition(p);
}

float ScrollViewDrag::UnitsPerPixel() const {
    const rt::Canvas* canvas = viewport->gameObject()->GetComponentInParent<rt::Canvas>();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // At scale 2, a drag of 30 pixels moves 15 units; a scale of 0 or less falls back to 1 instead
    // of dividing by it.
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

}  // namespace Game
