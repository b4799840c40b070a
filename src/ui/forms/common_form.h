#pragma once

#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// An empty form (depth Common): only the form base's behaviour. Registered and ready; no flow opens it.
class CommonForm : public GameUIFormLogic {
public:
    static int UniqueId() { return RegisteredFormId<CommonForm>("CommonForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }
};

}  // namespace Game
