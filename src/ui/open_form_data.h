#pragma once

#include <any>
#include <functional>

#include "platform/framework/reference_pool.h"

namespace Game {

class GameUIFormLogic;

// What UISystem hands the framework as an open request's user data, so that the framework's report
// finds its way back. Pooled: taken for each request, released once the report is handled.
class OpenFormData final : public rt::IReference {
public:
    std::any openUserData;  // for the form's open step
    int formType = -1;
    std::function<void(GameUIFormLogic*)> onComplete;  // may be empty
    std::function<void()> onFailure;                   // may be empty

    void Clear() override {
        formType = -1;
        openUserData.reset();
        onComplete = nullptr;
        onFailure = nullptr;
    }
};

}  // namespace Game
