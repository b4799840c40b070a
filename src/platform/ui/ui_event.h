#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

// An ordered list of callbacks (a button's click, an event trigger entry). Invoke runs them in the
// order added; a callback may add or remove listeners while it runs: added ones wait for the next
// Invoke, removed ones do not run again.
template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Callback callback) {
        listeners_.push_back({nextId_, std::move(callback), false});
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        for (Listener& l : listeners_) {
            if (l.id == id) l.removed = true;
        }
        Sweep();
    }
    void RemoveAllListeners() {
        for (Listener& l : listeners_) l.removed = true;
        Sweep();
    }

    void Invoke(Args... args) {
        ++invoking_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (listeners_[i].removed) continue;
            // A copy: the callback may add listeners, which can move the list's storage.
            Callback call = listeners_[i].call;
            call(args...);
        }
        --invoking_;
        Sweep();
    }

private:
    struct Listener {
        ListenerId id;
        Callback call;
        bool removed;
    };
    void Sweep() {
        if (invoking_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace rt
