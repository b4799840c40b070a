#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/engine/recycled_blocks.h"

namespace Game {

// Entity components made per gameplay event (a car shown, a stop reached, a passenger boarding) come
// from here instead of std::make_shared: when the last holder lets go, the block that held the
// component and its counts is kept and reused by the next component of that class. Each component is
// still freshly constructed; only its memory is reused. An entity built at level load reserves the
// blocks of the components it may hold at once (ComponentBlockReservation) and gives them back when
// it is destroyed, so a race makes them without allocating and the memory goes with the level's
// entities. Main thread only.
template <class T>
class EntityComponentPool {
public:
    template <class... Args>
    static std::shared_ptr<T> Make(Args&&... args) {
        return rt::MakeRecycled<T>(std::forward<Args>(args)...);
    }

    // Keeps `count` more blocks ready (made now if there are not that many yet), and gives them back.
    static void Reserve(std::size_t count) {
        rt::ReserveRecycled<T>(count, [] { return Make(); });
    }
    static void Release(std::size_t count) { rt::ReleaseRecycled<T>(count); }

    // Blocks out (free or holding a component), and of those free.
    static std::size_t Blocks() { return rt::RecycledBlocksOf<T>().Total(); }
    static std::size_t FreeBlocks() { return rt::RecycledBlocksOf<T>().Free(); }
};

// One block of each of Ts reserved for the reservation's life: a member of the entity logic that may
// hold one of each at a time. Its constructor and destructor need the Ts complete, so the owner
// defines its own out of line where they are.
template <class... Ts>
class ComponentBlockReservation {
public:
    ComponentBlockReservation() { (EntityComponentPool<Ts>::Reserve(1), ...); }
    ~ComponentBlockReservation() { (EntityComponentPool<Ts>::Release(1), ...); }
    ComponentBlockReservation(const ComponentBlockReservation&) = delete;
    ComponentBlockReservation& operator=(const ComponentBlockReservation&) = delete;
};

}  // namespace Game
