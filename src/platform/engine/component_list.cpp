/*
 * Keeps one hook's components sorted and puts off edits made while the list is walked. Outside a
 * walk Add and Remove change entries_ at once; during one Add fills arrivals_ and Remove only
 * raises a flag, and Settle applies both when the outermost walk ends.
 */
#include "platform/engine/component_list.h"

#include <algorithm>

#include "platform/engine/component.h"

namespace rt {

namespace {

// A lower order wins whatever the serials: order 0 with serial 9 runs before order 5 with serial
// 2.
bool RunsBefore(const Component* a, const Component* b) {
    int oa = a->ExecutionOrder();
    int ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->serial() < b->serial();
}

}  // namespace

void ComponentList::Add(Component* component) {
    if (walks_ > 0) {
        arrivals_.push_back(component);
        return;
    }
    Insert(component);
}

void ComponentList::Remove(Component* component) {
    if (walks_ > 0) {
        removedDuringWalk_ = true;
        return;
    }
    if ((component->listed_ & bit_) == 0) return;
    component->listed_ &= static_cast<ComponentHookSet>(~bit_);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), component, RunsBefore);
    if (it != entries_.end() && *it == component) {
        entries_.erase(it);
    } else {
        std::erase(entries_, component);  // its ExecutionOrder changed while listed
    }
}

void ComponentList::Insert(Component* component) {
    component->listed_ |= bit_;
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), component, RunsBefore), component);
}

void ComponentList::Settle() {
    if (removedDuringWalk_) {
        removedDuringWalk_ = false;
        // Remove left the bit set together with the entry, so both go here; a stale bit would make
        // a later Settle skip the component as already listed.
        std::erase_if(entries_, [this](Component* c) {
            if (c->isActiveAndEnabled()) return false;
            c->listed_ &= static_cast<ComponentHookSet>(~bit_);
            return true;
        });
    }
    // One removed and added again during the walk kept its entry; one added twice is inserted once.
    for (Component* c : arrivals_) {
        if (c->isActiveAndEnabled() && (c->listed_ & bit_) == 0) Insert(c);
    }
    arrivals_.clear();
}

}  // namespace rt
