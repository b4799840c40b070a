#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/component_hooks.h"

namespace rt {

// The active and enabled components that implement one hook, in run order (ExecutionOrder, then
// creation order). A walk visits the entries present when it began, without copying them: while any
// walk is under way a removal leaves its entry in place (the visitor skips components no longer
// active and enabled; one enabled again before its turn still runs there) and an addition waits.
// Both are settled when the outermost walk ends. Entries stay valid through a walk because the
// engine frees components only at the end of the frame.
class ComponentList {
public:
    explicit ComponentList(ComponentHook hook) : bit_(HookBit(hook)) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    void Add(Component* component);
    void Remove(Component* component);

    template <class Visit>
    void Walk(Visit&& visit) {
        WalkScope scope(*this);
        // entries_ stands still until the outermost walk ends, so neither index nor size moves.
        for (std::size_t i = 0, n = entries_.size(); i < n; ++i) visit(entries_[i]);
    }

private:
    struct WalkScope {
        explicit WalkScope(ComponentList& list) : list(list) { ++list.walks_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        ~WalkScope() {
            if (--list.walks_ == 0) list.Settle();
        }
        ComponentList& list;
    };

    void Insert(Component* component);
    void Settle();

    ComponentHookSet bit_;  // this list's bit in Component::listed_
    std::vector<Component*> entries_;
    std::vector<Component*> arrivals_;  // added during a walk, in the order they came
    int walks_ = 0;
    bool removedDuringWalk_ = false;
};

}  // namespace rt
