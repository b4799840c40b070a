#include "ui/ui_component_types.h"

#include "platform/scene_loader/component_type_registry.h"
#include "ui/forms/app_score_form.h"
#include "ui/forms/black_form.h"
#include "ui/forms/common_form.h"
#include "ui/forms/home_form.h"
#include "ui/forms/loading_form.h"
#include "ui/forms/tool_tip_box_form.h"
#include "ui/game_ui_form.h"
#include "ui/static_ui_element.h"
#include "ui/ui_gray_handler.h"

namespace Game {

void RegisterFormComponentTypes() {
    rt::ComponentTypeRegistry::Register<AppScoreForm>("AppScoreForm");
    rt::ComponentTypeRegistry::Register<BlackForm>("BlackForm");
    rt::ComponentTypeRegistry::Register<CommonForm>("CommonForm");
    rt::ComponentTypeRegistry::Register<HomeForm>("HomeForm");
    rt::ComponentTypeRegistry::Register<LoadingForm>("LoadingForm");
    rt::ComponentTypeRegistry::Register<ToolTipBoxForm>("ToolTipBoxForm");
    rt::ComponentTypeRegistry::Register<GameUIForm>("GameUIForm");
    rt::ComponentTypeRegistry::Register<StaticUIElement>("StaticUIElement");
    rt::ComponentTypeRegistry::Register<UIGrayHandler>("UIGrayHandler");
}

}  // namespace Game
