#pragma once

#include "core/unique_id_generator.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace Game {

// Posted by the UI system when it closes an open form.
class OnFormClosedEventArgs final : public rt::GameEventArgs {
public:
    static int UniqueId() { return ClassId<OnFormClosedEventArgs>(); }
    int Id() const override { return UniqueId(); }

    static OnFormClosedEventArgs* Create(int closedFormType) {
        auto* e = rt::ReferencePool::Acquire<OnFormClosedEventArgs>();
        e->closedFormType = closedFormType;
        return e;
    }

    // The form's class id.
    int ClosedFormType() const { return closedFormType; }

    void Clear() override { closedFormType = 0; }

private:
    int closedFormType = 0;
};

}  // namespace Game
