#pragma once

#include <cstdint>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace rt {

// The reference-pool contract: an object that can be recycled. Clear() runs when the object is given
// back and must leave it ready to be filled again by its class's Create(...).
class IReference {
public:
    IReference() = default;
    IReference(const IReference&) = delete;
    IReference& operator=(const IReference&) = delete;
    virtual ~IReference() = default;

    virtual void Clear() = 0;
};

// Counters of one type's free list, for tests and benchmarks.
struct ReferencePoolInfo {
    int unusedCount = 0;            // objects waiting on the free list
    int usingCount = 0;             // acquired and not yet released
    std::int64_t acquireCount = 0;  // Acquire calls since start (or the last ClearAll)
    std::int64_t releaseCount = 0;  // Release calls since start (or the last ClearAll)
};

// Class-wide typed free lists. Acquire<T>() hands out the object of exact type T released last, or a
// new one when the list is empty; the caller owns it until it gives it back with Release(), which
// runs Clear() and keeps the object for the next Acquire. Objects on a free list belong to the pool.
// Once a type's list has held as many objects as are in use at once, neither call allocates (the
// lists keep their capacity). Safe to call from any thread.
class ReferencePool {
public:
    template <class T>
    static T* Acquire() {
        static_assert(std::is_base_of_v<IReference, T>, "pooled types implement IReference");
        static Collection& collection = CollectionOf(typeid(T));
        if (IReference* recycled = collection.Take()) return static_cast<T*>(recycled);
        return new T();
    }

    // Clears `reference` and puts it on the free list of its dynamic type. Throws
    // std::invalid_argument on null.
    static void Release(IReference* reference);

    template <class T>
    static ReferencePoolInfo GetInfo() {
        return GetInfo(typeid(T));
    }
    static ReferencePoolInfo GetInfo(const std::type_info& type);

    // Test-only reset: deletes every object on every free list and zeroes the counters. Objects in
    // use stay with their owners. The game never calls it.
    static void ClearAll();

private:
    class Collection {
    public:
        Collection() = default;
        Collection(const Collection&) = delete;
        Collection& operator=(const Collection&) = delete;
        ~Collection();

        // The most recently released object, or null when the list is empty (counts the acquire).
        IReference* Take();
        void Put(IReference* reference);
        ReferencePoolInfo Info();
        void DeleteFree();

    private:
        std::mutex mutex_;
        std::vector<IReference*> free_;
        ReferencePoolInfo info_;
    };

    // The collection of a type, created on first use and kept for the process, so the reference
    // cached by Acquire<T>() never dangles.
    static Collection& CollectionOf(const std::type_info& type);
};

}  // namespace rt
