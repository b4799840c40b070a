/*
 * Loads the saved level's scene, then the bus, the camera and the forms, in one coroutine that
 * OnEnter starts and does not wait for. The steps run strictly one after another, the black mask
 * lifts only when they are done, and the launch reports precede the exit.
 */
#include "procedure/nodes/first_load_node.h"

#include <fmt/format.h>

#include "core/system_base.h"
#include "data/save/game_data_system.h"
#include "level/level_bus_system.h"
#include "level/level_camera_system.h"
#include "procedure/scene_utility.h"
#include "services/report_event_system.h"
#include "ui/forms/coin_form.h"
#include "ui/forms/control_form.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/home_form.h"
#include "ui/forms/tool_tip_box_form.h"
#include "ui/ui_utility.h"

namespace Game::VisualProcedure {

namespace {

constexpr float kMaskFadeSeconds = 0.3f;

}  // namespace

void FirstLoadNode::OnEnter() {
    FirstLoad().Forget();
}

rt::Task<void> FirstLoadNode::FirstLoad() {
    // Taken before the first wait, while the node surely exists; it is checked after each wait,
    // before members such as loadingWatch are used again.
    const rt::TaskOwner owner = Owner();
    loadingWatch.Start();
    const GameDataSystem* data = GameDataSystem::Get();
    // Level 2, stage 3 loads the scene "Level_2_3".
    co_await SceneUtility::LoadSceneAsync(fmt::format("Level_{0}_{1}", data->CurrentLevel(), data->CurrentStage()));
    StopIfGone(owner);
    co_await SystemBase::Create<LevelBusSystem>()->LoadAsync();
    StopIfGone(owner);
    co_await SystemBase::Create<LevelCameraSystem>()->LoadAsync();
    StopIfGone(owner);

    for (int form : {ControlForm::UniqueId(), CoinForm::UniqueId(), HomeForm::UniqueId()}) {
        co_await UIUtility::OpenFormAsync(form);
        StopIfGone(owner);
    }
    // Opened once under the mask so their later openings in play are quick, and closed at once.
    for (int form : {GameInterfaceForm::UniqueId(), ToolTipBoxForm::UniqueId()}) {
        co_await UIUtility::OpenFormAsync(form);
        StopIfGone(owner);
        UIUtility::CloseForm(form);
    }
    co_await UIUtility::HideBlackMaskAsync(kMaskFadeSeconds);
    StopIfGone(owner);

    ReportEventSystem* reports = ReportEventSystem::Get();
    reports->ReportGameLaunch();
    // Read after the wait for the mask, so the reported time includes the fade.
    reports->ReportLoginLoadingTime(loadingWatch.ElapsedMilliseconds());
    // Kept last: the next node's OnEnter runs inside this call.
    ExitProcedure(0);
}

}  // namespace Game::VisualProcedure
