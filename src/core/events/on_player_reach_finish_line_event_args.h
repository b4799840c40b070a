#pragma once

#include "core/unique_id_generator.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace Game {

class PlayerBusEntity;

// The race is over. Whoever fires it (the last stop served, or a crash into a traffic car) sets the
// level bus system's win-or-lose flag first; the event itself does not carry the outcome.
class OnPlayerReachFinishLineEventArgs final : public rt::GameEventArgs {
public:
    static int UniqueId() { return ClassId<OnPlayerReachFinishLineEventArgs>(); }
    int Id() const override { return UniqueId(); }

    static OnPlayerReachFinishLineEventArgs* Create(Game::PlayerBusEntity* playerBusEntity) {
        auto* e = rt::ReferencePool::Acquire<OnPlayerReachFinishLineEventArgs>();
        e->playerBusEntity = playerBusEntity;
        return e;
    }

    Game::PlayerBusEntity* PlayerBusEntity() const { return playerBusEntity; }

    void Clear() override { playerBusEntity = nullptr; }

private:
    Game::PlayerBusEntity* playerBusEntity = nullptr;
};

}  // namespace Game
