#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Game {

// A class-wide pool of plain objects, one free list per class. Objects come back exactly as they
// were released (most recently released first); the caller resets them. A class has a free list
// from its first Get on; releasing an object of a class never asked for throws and destroys it.
class CommonReferencePool {
public:
    template <class T>
    static std::unique_ptr<T> Get() {
        std::vector<Entry>& list = Pools()[std::type_index(typeid(T))];
        if (list.empty()) return std::make_unique<T>();
        Entry last = std::move(list.back());
        list.pop_back();
        return std::unique_ptr<T>(static_cast<T*>(last.release()));
    }

    // Keyed by T, the class the object was asked for under. Null does nothing.
    template <class T>
    static void Release(std::unique_ptr<T> object) {
        if (!object) return;
        auto it = Pools().find(std::type_index(typeid(T)));
        if (it == Pools().end()) FailNotFromPool(typeid(T));
        it->second.emplace_back(object.release(), [](void* p) { delete static_cast<T*>(p); });
    }

private:
    friend void ResetCoreForTests();

    using Entry = std::unique_ptr<void, void (*)(void*)>;

    [[noreturn]] static void FailNotFromPool(const std::type_info& type);

    // Built on first use, so a pool used during static initialisation is already there.
    static std::unordered_map<std::type_index, std::vector<Entry>>& Pools();
};

}  // namespace Game
