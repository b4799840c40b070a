/*
 * Delivers a UI event to the nearest object that can take it. ExecuteHierarchy asks
 * GetEventHandler for that object, walking from the target up through its parents, then hands the
 * event to its enabled handlers of that kind; objects further up do not receive it.
 */
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/event_kind.h"

namespace rt {

namespace {

bool HandlesOnObject(EventTriggerType kind, const GameObject& object) {
    // An inactive object never takes an event, so the search goes on with its parent.
    if (!object.activeInHierarchy()) return false;
    for (const std::unique_ptr<Component>& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (const auto* handler = dynamic_cast<const UIEventHandler*>(component.get());
            handler != nullptr && handler->HandlesEvent(kind))
            return true;
    }
    return false;
}

}  // namespace

GameObject* GetEventHandler(EventTriggerType kind, GameObject* target) {
    // A null target gives a null start, so the loop is skipped and the result is null.
    for (Transform* t = target != nullptr ? target->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (HandlesOnObject(kind, *t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

GameObject* ExecuteHierarchy(EventTriggerType kind, GameObject* target, PointerEventData* data) {
    GameObject* handler = GetEventHandler(kind, target);
    if (handler == nullptr) return nullptr;
    // By index: a handler may add components (a listener attaching another trigger) while we walk.
    const auto& components = handler->components();
    // The size is read again on each pass, so a component appended by a handler is reached in the
    // same walk.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<UIEventHandler*>(component); h != nullptr && h->HandlesEvent(kind))
            h->HandleEvent(kind, data);
    }
    return handler;
}

}  // namespace rt
