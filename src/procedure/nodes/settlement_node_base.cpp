#include "procedure/nodes/settlement_node_base.h"

#include "bus/player_bus_entity.h"
#include "data/save/game_data_system.h"
#include "level/bus_route.h"
#include "level/level_bus_system.h"
#include "level/level_timer_system.h"
#include "level/scene_manager.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/transform.h"
#include "quality/quality_system.h"
#include "services/report_event_system.h"
#include "ui/forms/failed_settlement_form.h"
#include "ui/forms/victory_settlement_form.h"
#include "ui/ui_utility.h"

namespace Game::VisualProcedure {

void SettlementNodeBase::OnEnter() {
    Settle().Forget();
}

rt::Task<void> SettlementNodeBase::Settle() {
    const rt::TaskOwner owner = Owner();
    rt::EngineLog().debug(victory ? "胜利" : "失败");
    SendResultReport();

    evaluationFormComplete = false;
    co_await OpenSettlementFormAsync();
    StopIfGone(owner);
    auto settled = rt::WaitUntil(owner, [this] { return evaluationFormComplete; });  // see WaitUntil
    co_await settled;
    rt::EngineLog().debug("结算完成");
    ExitProcedure(0);
}

void SettlementNodeBase::SendResultReport() {
    // The race's average frame rate, measured by the quality system since the race started (fps).
    const int fps = QualitySystem::Get()->StopRecordAverageFrameRate();
    float elapseSeconds = 0;
    float realElapseSeconds = 0;
    LevelTimerSystem::Get()->StopWatch(elapseSeconds, realElapseSeconds);

    const GameDataSystem* data = GameDataSystem::Get();
    // How far along the first route the drawn path starts: the share of the route already driven.
    const BusRoute* route = SceneManager::Current()->BusRoutes().at(0).Get();
    const double levelProgress = route->PathGenerator()->clipFrom();
    const rt::Vector3 position = LevelBusSystem::Get()->PlayerBusEntity()->transform()->position();
    ReportEventSystem::Get()->ReportGameResult(data->PassLevel() + 1, data->PlayCount(), fps, realElapseSeconds,
                                               levelProgress, position.x, position.y, position.z,
                                               victory ? "victory" : "fail");
}

rt::Task<GameUIFormLogic*> SettlementNodeBase::OpenSettlementFormAsync() {
    // The screen may call back after the node is gone (the run ends on it).
    auto onComplete = [this, owner = Owner()] {
        if (!owner.IsGone()) evaluationFormComplete = true;
    };
    if (victory) {
        return UIUtility::OpenFormAsync(VictorySettlementForm::UniqueId(), VictorySettlementForm::OpenParameter{onComplete});
    }
    return UIUtility::OpenFormAsync(FailedSettlementForm::UniqueId(), FailedSettlementForm::OpenParameter{onComplete});
}

}  // namespace Game::VisualProcedure
