#pragma once

#include <functional>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Game {

// A pool of reusable objects of one class, handed out last-in first-out. The pool holds pointers
// only: what an object is, and who frees it, is up to the callbacks (a UI animator pools item
// images it instantiates and destroys itself). Both collections are created once, so spawning a
// returned object allocates nothing.
//
// Release does not test membership: an object returned twice sits twice in the free list and is
// handed out twice. A callback's error propagates with the collections possibly half updated.
template <class T>
class SimpleObjectPool {
public:
    using Factory = std::function<T*()>;
    using Callback = std::function<void(T*)>;

    // `onInstantiate` is required; the other callbacks may be empty.
    explicit SimpleObjectPool(Factory onInstantiate, Callback onGet = {}, Callback onRelease = {},
                              Callback onDispose = {})
        : onInstantiate(std::move(onInstantiate)),
          onGet(std::move(onGet)),
          onRelease(std::move(onRelease)),
          onDispose(std::move(onDispose)) {
        if (!this->onInstantiate) throw std::invalid_argument("onInstantiate");
    }

    // The most recently returned object, or a new one from `onInstantiate`; `onGet` runs on it.
    T* Spawn() {
        if (!freeObjectList.empty()) {
            T* object = freeObjectList.back();
            freeObjectList.pop_back();
            obtainedObjectSet.insert(object);
            if (onGet) onGet(object);
            return object;
        }
        T* object = onInstantiate();
        if (onGet) onGet(object);
        obtainedObjectSet.insert(object);
        return object;
    }

    // Null does nothing.
    void Release(T* object) {
        if (object == nullptr) return;
        if (onRelease) onRelease(object);
        obtainedObjectSet.erase(object);
        freeObjectList.push_back(object);
    }

    // Returns every object handed out and not yet returned.
    void ReleaseAllObtainedObjects() {
        for (T* object : obtainedObjectSet) {
            if (onRelease) onRelease(object);
            freeObjectList.push_back(object);
        }
        obtainedObjectSet.clear();
    }

    // `onDispose` on every free object, then on every obtained one; both collections end empty.
    void Dispose() {
        if (onDispose) {
            for (T* object : freeObjectList) onDispose(object);
            for (T* object : obtainedObjectSet) onDispose(object);
        }
        freeObjectList.clear();
        obtainedObjectSet.clear();
    }

    size_t FreeCount() const { return freeObjectList.size(); }
    size_t ObtainedCount() const { return obtainedObjectSet.size(); }

private:
    std::vector<T*> freeObjectList;  // a stack: last in, first out
    std::unordered_set<T*> obtainedObjectSet;
    Factory onInstantiate;
    Callback onGet;
    Callback onRelease;
    Callback onDispose;
};

}  // namespace Game
