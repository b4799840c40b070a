/*
 * Fills the registry that links a type name in a prefab file to a component class. The names are
 * plain strings, independent of the C++ class names: renaming a class leaves the files valid,
 * while changing a string breaks the files that use it. Form ids and depths are not set here; they
 * go through RegisteredFormId.
 */
#include "ui/ui_component_types.h"

#include "platform/scene_loader/component_type_registry.h"
#include "ui/forms/app_score_form.h"
#include "ui/forms/black_form.h"
#include "ui/forms/coin_form.h"
#include "ui/forms/common_form.h"
#include "ui/forms/control_form.h"
#include "ui/forms/failed_settlement_form.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/home_form.h"
#include "ui/forms/loading_form.h"
#include "ui/forms/tool_tip_box_form.h"
#include "ui/forms/victory_settlement_form.h"
#include "ui/game_ui_form.h"
#include "ui/static_ui_element.h"
#include "ui/ui_gray_handler.h"

namespace Game {

void RegisterFormComponentTypes() {
    using rt::ComponentTypeRegistry;
    // The framework's own types.
    ComponentTypeRegistry::Register<GameUIForm>("GameUIForm");
    // The base class is usable by itself, as an element that does nothing beyond caching its
    // transform.
    ComponentTypeRegistry::Register<StaticUIElement>("StaticUIElement");
    ComponentTypeRegistry::Register<UIGrayHandler>("UIGrayHandler");
    // The game's screens.
    ComponentTypeRegistry::Register<AppScoreForm>("AppScoreForm");
    ComponentTypeRegistry::Register<BlackForm>("BlackForm");
    ComponentTypeRegistry::Register<CoinForm>("CoinForm");
    ComponentTypeRegistry::Register<CommonForm>("CommonForm");
    ComponentTypeRegistry::Register<ControlForm>("ControlForm");
    ComponentTypeRegistry::Register<FailedSettlementForm>("FailedSettlementForm");
    ComponentTypeRegistry::Register<GameInterfaceForm>("GameInterfaceForm");
    // A nested class, registered without its outer class's name.
    ComponentTypeRegistry::Register<GameInterfaceForm::LevelSlider>("LevelSlider");
    ComponentTypeRegistry::Register<HomeForm>("HomeForm");
    ComponentTypeRegistry::Register<LoadingForm>("LoadingForm");
    ComponentTypeRegistry::Register<ToolTipBoxForm>("ToolTipBoxForm");
    // The shared base SettlementForm has no entry: its constructor is protected and FormType stays
    // pure virtual.
    ComponentTypeRegistry::Register<VictorySettlementForm>("VictorySettlementForm");
}

}  // namespace Game
