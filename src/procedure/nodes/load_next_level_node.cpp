/*
 * Replaces the finished level with the next one behind a black mask. One coroutine covers the
 * screen, hides the old actors, unloads the scene, records the result and loads the scene that the
 * updated progress names. The bus and camera systems outlive the switch and only load again,
 * whereas the level timer is removed here and created by the next race.
 */
#include "procedure/nodes/load_next_level_node.h"

#include <fmt/format.h>

#include "bus/player_bus_entity.h"
#include "camera/level_camera_entity.h"
#include "core/extension_utility.h"
#include "core/system_entry.h"
#include "data/save/game_data_system.h"
#include "level/bus_route.h"
#include "level/level_bus_system.h"
#include "level/level_camera_system.h"
#include "level/level_timer_system.h"
#include "level/scene_manager.h"
#include "npc/npc_people_entity.h"
#include "platform/engine/engine_log.h"
#include "procedure/scene_utility.h"
#include "services/report_event_system.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/home_form.h"
#include "ui/ui_utility.h"

namespace Game::VisualProcedure {

namespace {

constexpr float kMaskFadeSeconds = 0.3f;

// Reads the progress at the moment of the call: level 3, stage 2 gives "Level_3_2".
std::string LevelSceneName(const GameDataSystem& data) {
    return fmt::format("Level_{0}_{1}", data.CurrentLevel(), data.CurrentStage());
}

}  // namespace

void LoadNextLevelNode::OnEnter() {
    LoadNextLevel().Forget();
    // The routine waits for the mask by now: the in-level form goes while the mask comes.
    UIUtility::CloseForm(GameInterfaceForm::UniqueId());
}

rt::Task<void> LoadNextLevelNode::LoadNextLevel() {
    const rt::TaskOwner owner = Owner();
    SystemEntry::RemoveSystem(LevelTimerSystem::UniqueId());
    // Called while the old scene is still loaded, before the first wait.
    SceneManager::Current()->OnSceneUnLoad();
    co_await UIUtility::ShowBlackMaskAsync(kMaskFadeSeconds);
    StopIfGone(owner);
    // Started once the mask is up, so the fade to black does not count as loading time.
    loadingWatch.Start();

    LevelBusSystem* busSystem = LevelBusSystem::Get();
    LevelCameraSystem* cameraSystem = LevelCameraSystem::Get();
    ExtensionUtility::Hide(busSystem->PlayerBusEntity());
    ExtensionUtility::Hide(cameraSystem->CurrentCamera());
    for (const rt::WeakRef<NpcPeopleEntity>& passenger : SceneManager::Current()->BusRoutes().at(0)->NpcPeople())
        ExtensionUtility::Hide(passenger.Get());

    GameDataSystem* data = GameDataSystem::Get();
    // Kept as a string before the progress changes, since the unload needs the old level's name.
    const std::string finished = LevelSceneName(*data);
    rt::EngineLog().debug("载入下一关");
    co_await SceneUtility::UnloadSceneAsync(finished);
    StopIfGone(owner);

    data = GameDataSystem::Get();
    // Only a win calls IncreaseStage. This has to happen between the unload and the load, because
    // the next scene's name is built from the result.
    if (busSystem->WinOrLose) data->IncreaseStage();
    data->OmcreasePlayCount(busSystem->WinOrLose);
    co_await SceneUtility::LoadSceneAsync(LevelSceneName(*data));
    StopIfGone(owner);
    // Not awaited: the fade runs while the bus and camera load.
    UIUtility::HideBlackMask(kMaskFadeSeconds);

    co_await LevelBusSystem::Get()->LoadAsync();
    StopIfGone(owner);
    co_await LevelCameraSystem::Get()->LoadAsync();
    StopIfGone(owner);
    UIUtility::OpenForm(HomeForm::UniqueId());

    data = GameDataSystem::Get();
    // Uses the progress as updated above, so the time is filed under the level just loaded.
    ReportEventSystem::Get()->ReportLevelLoadingTime(loadingWatch.ElapsedMilliseconds(), data->PassLevel() + 1,
                                                     data->PlayCount());
    ExitProcedure(0);
}

}  // namespace Game::VisualProcedure
