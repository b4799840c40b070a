#pragma once

#include <algorithm>
#include <vector>

namespace rt {

// The enabled instances of one component class, for the pipeline to gather each frame. Kept in
// creation order, so an instance switched off and on again goes back to its place (the main light
// does not change when another light is toggled). Add on enable; Remove on disable and destruction.
template <class T>
class EnabledSet {
public:
    static const std::vector<T*>& All() { return Items(); }

    static void Add(T* item) {
        std::vector<T*>& items = Items();
        auto at = std::upper_bound(items.begin(), items.end(), item,
                                   [](const T* a, const T* b) { return a->serial() < b->serial(); });
        items.insert(at, item);
    }

    static void Remove(T* item) {
        std::vector<T*>& items = Items();
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace rt
