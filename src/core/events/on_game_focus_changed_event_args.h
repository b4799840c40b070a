#pragma once

#include "core/unique_id_generator.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace Game {

// Posted by the save-data system on every application focus change (after saving, when focus is lost).
class OnGameFocusChangedEventArgs final : public rt::GameEventArgs {
public:
    static int UniqueId() { return ClassId<OnGameFocusChangedEventArgs>(); }
    int Id() const override { return UniqueId(); }

    static OnGameFocusChangedEventArgs* Create(bool isFocus) {
        auto* e = rt::ReferencePool::Acquire<OnGameFocusChangedEventArgs>();
        e->isFocus = isFocus;
        return e;
    }

    bool IsFocus() const { return isFocus; }

    // Every Create sets the flag again, so nothing needs resetting.
    void Clear() override {}

private:
    bool isFocus = false;
};

}  // namespace Game
