#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace rt {

// Free blocks of one size, linked through themselves, so giving one back allocates nothing. Counts
// every block it has handed out and not freed (free or in use). Main thread only.
class RecycledBlocks {
public:
    void* Take(std::size_t size) {
        if (head_ == nullptr) {
            ++total_;
            return ::operator new(size);
        }
        Node* block = head_;
        head_ = head_->next;
        --free_;
        return block;
    }
    void Give(void* block) noexcept {
        head_ = new (block) Node{head_};
        ++free_;
    }
    // Frees free blocks while more than `keep` are out.
    void Trim(std::size_t keep) noexcept {
        while (head_ != nullptr && total_ > keep) {
            Node* block = head_;
            head_ = head_->next;
            --free_;
            --total_;
            ::operator delete(block);
        }
    }
    std::size_t Total() const { return total_; }
    std::size_t Free() const { return free_; }

    // Blocks their users asked to keep ready (ReserveRecycled).
    std::size_t reserved = 0;

private:
    struct Node {
        Node* next;
    };
    Node* head_ = nullptr;
    std::size_t total_ = 0;
    std::size_t free_ = 0;
};

// The blocks of one kind of object (`Tag`). Trivially destructible, so objects let go during
// teardown still find it; its blocks stay reachable from it.
template <class Tag>
RecycledBlocks& RecycledBlocksOf() {
    static RecycledBlocks blocks;
    return blocks;
}

// For std::allocate_shared: the one block holding an object and its counts comes from, and goes back
// to, the blocks of `Tag`, so objects made and dropped again and again (per gameplay event, per tween)
// allocate nothing once as many have lived at once before. Each object is still freshly constructed.
template <class U, class Tag>
struct RecyclingAllocator {
    using value_type = U;
    template <class V>
    struct rebind {
        using other = RecyclingAllocator<V, Tag>;
    };
    RecyclingAllocator() = default;
    template <class V>
    RecyclingAllocator(const RecyclingAllocator<V, Tag>& /*other*/) noexcept {}  // NOLINT

    U* allocate(std::size_t n) {
        static_assert(alignof(U) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (n != 1) return static_cast<U*>(::operator new(n * sizeof(U)));
        return static_cast<U*>(RecycledBlocksOf<Tag>().Take(sizeof(U)));
    }
    void deallocate(U* block, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(block);
            return;
        }
        RecycledBlocksOf<Tag>().Give(block);
    }
    template <class V>
    bool operator==(const RecyclingAllocator<V, Tag>& /*other*/) const noexcept {
        return true;
    }
};

// std::make_shared with the block recycled per class.
template <class T, class... Args>
std::shared_ptr<T> MakeRecycled(Args&&... args) {
    return std::allocate_shared<T>(RecyclingAllocator<T, T>{}, std::forward<Args>(args)...);
}

// Keeps `count` more blocks of T ready, made now if there are not that many yet: `make` returns a
// T made with MakeRecycled, held until enough blocks exist and then let go. Paired with
// ReleaseRecycled by whoever may need them later (an entity built at level load, for its race).
template <class T, class Make>
void ReserveRecycled(std::size_t count, Make make) {
    RecycledBlocks& blocks = RecycledBlocksOf<T>();
    blocks.reserved += count;
    std::vector<std::shared_ptr<T>> made;
    while (blocks.Total() < blocks.reserved) made.push_back(make());
}

// Gives back `count` blocks of an earlier reservation; free blocks beyond what is still reserved go.
template <class T>
void ReleaseRecycled(std::size_t count) {
    RecycledBlocks& blocks = RecycledBlocksOf<T>();
    blocks.reserved -= count < blocks.reserved ? count : blocks.reserved;
    blocks.Trim(blocks.reserved);
}

}  // namespace rt
