#pragma once

#include <any>

#include "platform/framework/ui/ui_form_helper.h"

namespace Game {

// The form helper the game's UI manager uses: places each new form under its group's helper object at
// unit scale and gives it the game's shell (GameUIForm).
class CustomUIFormHelper : public rt::UIFormHelper {
public:
    // Null for no instance; otherwise the instance's GameUIForm, added when it has none.
    rt::UIForm* CreateUIForm(rt::GameObject* uiFormInstance, rt::UIGroup* uiGroup, const std::any& userData) override;
};

}  // namespace Game
