#pragma once

#include "core/unique_id_generator.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace Game {

class GameUIFormLogic;

// Posted by the UI system when a form has finished opening, after the form's own open callback.
class OnFormOpenedEventArgs final : public rt::GameEventArgs {
public:
    static int UniqueId() { return ClassId<OnFormOpenedEventArgs>(); }
    int Id() const override { return UniqueId(); }

    static OnFormOpenedEventArgs* Create(GameUIFormLogic* openedForm, int openedFormType) {
        auto* e = rt::ReferencePool::Acquire<OnFormOpenedEventArgs>();
        e->openedForm = openedForm;
        e->openedFormType = openedFormType;
        return e;
    }

    GameUIFormLogic* OpenedForm() const { return openedForm; }
    // The form's class id.
    int OpenedFormType() const { return openedFormType; }

    void Clear() override {
        openedForm = nullptr;
        openedFormType = 0;
    }

private:
    GameUIFormLogic* openedForm = nullptr;
    int openedFormType = 0;
};

}  // namespace Game
