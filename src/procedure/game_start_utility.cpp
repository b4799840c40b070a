#include "procedure/game_start_utility.h"

#include <memory>
#include <string>
#include <utility>

#include "core/coroutine_system.h"
#include "core/framework.h"
#include "core/log.h"
#include "core/system_base.h"
#include "data/save/game_data_system.h"
#include "data/setting_utility.h"
#include "data/tables/table_loader.h"
#include "data/variants/game_variant_system.h"
#include "entity/custom_entity_component.h"
#include "entity/entity_group_name.h"
#include "entity/entity_system.h"
#include "platform/framework.h"
#include "procedure/scene_system.h"
#include "quality/quality_system.h"
#include "services/debug_console_system.h"
#include "services/report_event_system.h"
#include "sound/sound_system.h"
#include "ui/forms/black_form.h"
#include "ui/ui_depth.h"
#include "ui/ui_system.h"
#include "ui/ui_utility.h"

namespace Game {

std::function<void()> GameStartUtility::afterSaveLoaded;
std::function<std::unique_ptr<rt::AudioOutput>()> GameStartUtility::audioOutputOpener;

namespace {

// Pool parameters of an entity group: release every 10 s, expire after 60 s, priority 0. The level
// camera rig is one object per level, so its group keeps a single instance.
constexpr float kAutoReleaseIntervalSeconds = 10;
constexpr float kExpireTimeSeconds = 60;
constexpr int kPriority = 0;
constexpr int kPooledInstances = 5;
constexpr int kCameraPooledInstances = 1;

}  // namespace

void GameStartUtility::SetAfterSaveLoaded(std::function<void()> hook) {
    afterSaveLoaded = std::move(hook);
}

void GameStartUtility::SetAudioOutputOpener(std::function<std::unique_ptr<rt::AudioOutput>()> opener) {
    audioOutputOpener = std::move(opener);
}

rt::Task<void> GameStartUtility::StartLoadAsync() {
    co_await InitResourceAsync();
    SystemBase::Create<GameDataSystem>();
    if (afterSaveLoaded) std::exchange(afterSaveLoaded, nullptr)();
    co_await GameVariantLoadAsync();
    co_await GameStartUpAsync();
}

rt::Task<void> GameStartUtility::InitResourceAsync() {
    const rt::BaseComponent* base = Framework::BaseComponent();
    if (base != nullptr && base->EditorResourceMode()) co_return;
    // Shared with the callback, which may outlive this routine when the run ends first.
    auto initialised = std::make_shared<bool>(false);
    Framework::ResourceComponent()->InitResources(
        [initialised](bool succeeded, const std::string& errorMessage) {
            if (!succeeded) Log::Error(errorMessage);
            *initialised = true;
        });
    auto ready = rt::WaitUntil([initialised] { return *initialised; });  // see WaitUntil
    co_await ready;
}

rt::Task<void> GameStartUtility::GameVariantLoadAsync() {
    co_await GameVariantSystem::SelectAndCreateAsync();
}

rt::Task<void> GameStartUtility::GameStartUpAsync() {
    if (CustomEntityComponent* entities = Framework::EntityComponent()) {
        for (std::string_view group : {EntityGroupName::Bus, EntityGroupName::Camera, EntityGroupName::Npc,
                                       EntityGroupName::Car}) {
            const int capacity = group == EntityGroupName::Camera ? kCameraPooledInstances : kPooledInstances;
            entities->AddEntityGroup(std::string(group), kAutoReleaseIntervalSeconds, capacity,
                                     kExpireTimeSeconds, kPriority);
        }
    }
    if (rt::UIManager* ui = Framework::UiComponent()) {
        for (int depth = 1; depth <= UiDepth::MaxDepthValue(); ++depth) ui->AddUIGroup(std::to_string(depth), depth);
    }
    SettingUtility::RegisterSettingTypes();
    co_await SettingUtility::LoadSettingsAsync();
    co_await LoadTables();

    // Their creation order is their update order.
    SystemBase::Create<SceneSystem>();
    SystemBase::Create<EntitySystem>();
    SystemBase::Create<UISystem>();
    SystemBase::Create<CoroutineSystem>();
    SystemBase::Create<DebugConsoleSystem>();
    // After the settings (its levels) and the save (the level reached last time).
    SystemBase::Create<QualitySystem>();
    // Plays from the bus and the game's events, so it follows the systems that raise them.
    SystemBase::Create<SoundSystem>(audioOutputOpener ? audioOutputOpener()
                                                      : std::make_unique<rt::NullAudioOutput>());
    SystemBase::Create<ReportEventSystem>();

    co_await UIUtility::LoadGrayMaterialAsync();
    co_await UIUtility::OpenFormAsync(BlackForm::UniqueId());
    // The form opens with its mask hidden; black it out at once, so the first level loads unseen
    // and the first load's fade has something to lift.
    UIUtility::ShowBlackMask(0);
}

rt::Task<void> GameStartUtility::LoadTables() {
    co_await TableLoader::LoadTables();
}

}  // namespace Game
