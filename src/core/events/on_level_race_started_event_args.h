#pragma once

#include "core/unique_id_generator.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace Game {

// Fired by the waiting-for-start node when the first touch starts the race.
class OnLevelRaceStartedEventArgs final : public rt::GameEventArgs {
public:
    static int UniqueId() { return ClassId<OnLevelRaceStartedEventArgs>(); }
    int Id() const override { return UniqueId(); }

    static OnLevelRaceStartedEventArgs* Create() {
        return rt::ReferencePool::Acquire<OnLevelRaceStartedEventArgs>();
    }

    void Clear() override {}
};

}  // namespace Game
