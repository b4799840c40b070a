#include "ui/ui_component_types.h"

#include "platform/scene_loader/component_type_registry.h"
#include "ui/forms/black_form.h"
#include "ui/forms/control_form.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/coin_form.h"
#include "ui/forms/failed_settlement_form.h"
#include "ui/forms/victory_settlement_form.h"
#include "ui/game_ui_form.h"
#include "ui/static_ui_element.h"
#include "ui/ui_gray_handler.h"

namespace Game {

void RegisterFormComponentTypes() {
    rt::ComponentTypeRegistry::Register<BlackForm>("BlackForm");
    rt::ComponentTypeRegistry::Register<ControlForm>("ControlForm");
    rt::ComponentTypeRegistry::Register<GameInterfaceForm>("GameInterfaceForm");
    rt::ComponentTypeRegistry::Register<GameInterfaceForm::LevelSlider>("LevelSlider");
    rt::ComponentTypeRegistry::Register<CoinForm>("CoinForm");
    rt::ComponentTypeRegistry::Register<VictorySettlementForm>("VictorySettlementForm");
    rt::ComponentTypeRegistry::Register<FailedSettlementForm>("FailedSettlementForm");
    rt::ComponentTypeRegistry::Register<GameUIForm>("GameUIForm");
    rt::ComponentTypeRegistry::Register<StaticUIElement>("StaticUIElement");
    rt::ComponentTypeRegistry::Register<UIGrayHandler>("UIGrayHandler");
}

}  // namespace Game
