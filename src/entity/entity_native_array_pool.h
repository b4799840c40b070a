#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Game {

// Per-entity fixed-size buffers, by element type. A buffer is a span over storage the pool owns; it
// stays valid until released (alone, with its type's pool, or by ReleaseAll). Get always makes a new
// zero-filled buffer: no part of the game asks for buffers through its entity, so released ones are
// freed rather than kept for reuse.
class EntityNativeArrayPool {
public:
    class Pool {
    public:
        virtual ~Pool() = default;
        // Frees every buffer of this element type.
        virtual void Release() = 0;
    };

    template <class T>
    class GenericPool final : public Pool {
    public:
        const std::vector<std::unique_ptr<T[]>>& Arrays() const { return arrays; }
        std::span<T> Add(std::size_t count) {
            arrays.push_back(std::make_unique<T[]>(count));
            return {arrays.back().get(), count};
        }
        void Remove(const T* data) {
            std::erase_if(arrays, [data](const auto& array) { return array.get() == data; });
        }
        void Release() override { arrays.clear(); }

    private:
        std::vector<std::unique_ptr<T[]>> arrays;
    };

    template <class T>
    std::span<T> Get(std::size_t count) {
        return PoolOf<T>().Add(count);
    }
    // Frees one buffer handed out by Get; a span this pool did not hand out changes nothing.
    template <class T>
    void Release(std::span<T> nativeArray) {
        auto it = nativeArrayPool.find(std::type_index(typeid(T)));
        if (it != nativeArrayPool.end()) static_cast<GenericPool<T>&>(*it->second).Remove(nativeArray.data());
    }
    void ReleaseAll() {
        for (auto& [type, pool] : nativeArrayPool) pool->Release();
    }

    // Buffers currently held of element type T.
    template <class T>
    std::size_t Count() const {
        auto it = nativeArrayPool.find(std::type_index(typeid(T)));
        return it == nativeArrayPool.end() ? 0
                                           : static_cast<const GenericPool<T>&>(*it->second).Arrays().size();
    }

private:
    template <class T>
    GenericPool<T>& PoolOf() {
        auto& pool = nativeArrayPool[std::type_index(typeid(T))];
        if (pool == nullptr) pool = std::make_unique<GenericPool<T>>();
        return static_cast<GenericPool<T>&>(*pool);
    }

    std::unordered_map<std::type_index, std::unique_ptr<Pool>> nativeArrayPool;
};

}  // namespace Game
