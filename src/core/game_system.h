#pragma once

#include "core/system_base.h"
#include "core/system_entry.h"
#include "core/unique_id_generator.h"

namespace Game {

// Gives a concrete system class its class id and its accessor in one place:
//
//   class LevelTimerSystem : public GameSystem<LevelTimerSystem> {
//   public:
//       explicit LevelTimerSystem(CreateKey key) : GameSystem(key) {}
//   };
//   LevelTimerSystem::Create<LevelTimerSystem>();   // registered and enabled
//   LevelTimerSystem* timer = LevelTimerSystem::Get();
template <class T>
class GameSystem : public SystemBase {
public:
    // Drawn from UniqueIdGenerator on first use.
    static int UniqueId() { return ClassId<T>(); }
    int ID() const final { return UniqueId(); }

    // The registered, available system of this class, or null (none registered, removed, or no
    // registry). Ask again after anything that can remove systems; never keep the answer.
    // No dynamic_cast on this per-frame path: ID() is final and answers ClassId<T>(), so only a T can
    // be registered under that id.
    static T* Get() { return static_cast<T*>(SystemEntry::GetSystem(UniqueId())); }

protected:
    explicit GameSystem(CreateKey key) : SystemBase(key) {}
};

}  // namespace Game
