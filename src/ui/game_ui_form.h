#pragma once

#include <any>

#include "platform/framework/ui/ui_form.h"

namespace Game {

// The game's form shell: the framework's open step does nothing here, so a form's logic opens only
// when UISystem calls OnCustomOpen, after it has registered the form.
class GameUIForm : public rt::UIForm {
public:
    void OnOpen(const std::any& /*userData*/) override {}
};

}  // namespace Game
