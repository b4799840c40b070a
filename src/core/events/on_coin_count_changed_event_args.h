#pragma once

#include "core/unique_id_generator.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace Game {

// Posted by the save-data system when the coin count changes by a non-zero amount.
class OnCoinCountChangedEventArgs final : public rt::GameEventArgs {
public:
    static int UniqueId() { return ClassId<OnCoinCountChangedEventArgs>(); }
    int Id() const override { return UniqueId(); }

    static OnCoinCountChangedEventArgs* Create(int count) {
        auto* e = rt::ReferencePool::Acquire<OnCoinCountChangedEventArgs>();
        e->count = count;
        return e;
    }

    // The coin total after the change.
    int Count() const { return count; }

    // Every Create sets the count again, so nothing needs resetting.
    void Clear() override {}

private:
    int count = 0;
};

}  // namespace Game
