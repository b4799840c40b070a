#pragma once

#include "core/unique_id_generator.h"
#include "platform/engine/math.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace rt {
class PointerEventData;
}

namespace Game {

// What the driving control form posts when its touch panel is pressed or released. The two events
// carry the same fields; each is its own class, so each has its own id.
template <class Self>
class PlayerTouchEventArgs : public rt::GameEventArgs {
public:
    static int UniqueId() { return ClassId<Self>(); }
    int Id() const override { return UniqueId(); }

    static Self* Create(rt::PointerEventData* pointerEventData, rt::Vector2 controlPanelSize) {
        Self* e = rt::ReferencePool::Acquire<Self>();
        e->pointerEventData = pointerEventData;
        e->controlPanelSize = controlPanelSize;
        return e;
    }

    // The toolkit's record of the finger (null for a non-pointer event). Listeners pair a finger's
    // down and up by its identity.
    rt::PointerEventData* PointerEventData() const { return pointerEventData; }
    // Width and height of the touch panel, in canvas units.
    rt::Vector2 ControlPanelSize() const { return controlPanelSize; }

    // Drops the pointer record only; the size is a plain value.
    void Clear() override { pointerEventData = nullptr; }

private:
    rt::PointerEventData* pointerEventData = nullptr;
    rt::Vector2 controlPanelSize{0, 0};
};

}  // namespace Game
