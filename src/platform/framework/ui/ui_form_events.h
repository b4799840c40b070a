#pragma once

#include <any>
#include <string>

#include "platform/framework/game_event_args.h"

namespace rt {

class UIForm;

// The UI manager's open reports, queued on the framework's event manager, which returns them to the
// reference pool after dispatch. `userData` is the open request's user data as the caller gave it.

// The form is open: built, initialised, on top of its group.
class OpenUIFormSuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return FrameworkEventId<OpenUIFormSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    static OpenUIFormSuccessEventArgs* Create(UIForm* uiForm, float duration, std::any userData);
    void Clear() override;

    UIForm* uiForm = nullptr;
    float duration = 0;  // seconds spent loading and building (0 for a pooled instance)
    std::any userData;
};

// The form could not be loaded or built; nothing of it is shown.
class OpenUIFormFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return FrameworkEventId<OpenUIFormFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    static OpenUIFormFailureEventArgs* Create(int serialId, const std::string& uiFormAssetName,
                                              const std::string& uiGroupName, const std::string& errorMessage,
                                              std::any userData);
    void Clear() override;

    int serialId = 0;
    std::string uiFormAssetName;
    std::string uiGroupName;
    std::string errorMessage;
    std::any userData;
};

}  // namespace rt
