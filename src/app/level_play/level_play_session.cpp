#include "app/level_play/level_play_session.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/app_setup.h"
#include "app/level_play/level_play_boot.h"
#include "app/level_play/level_ui_boot.h"
#include "bus/bus_engine.h"
#include "bus/bus_player_control_input.h"
#include "bus/bus_stop.h"
#include "bus/player_bus_entity.h"
#include "core/events/on_level_race_started_event_args.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/events/on_player_touch_down_event_args.h"
#include "core/framework.h"
#include "core/system_base.h"
#include "data/save/game_data_system.h"
#include "data/setting_utility.h"
#include "level/bus_route.h"
#include "level/level_bus_system.h"
#include "level/level_camera_system.h"
#include "level/level_timer_system.h"
#include "level/scene_manager.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/framework/event_manager.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/rigidbody.h"
#include "procedure/scene_utility.h"
#include "ui/forms/black_form.h"
#include "ui/forms/coin_form.h"
#include "ui/forms/control_form.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/home_form.h"
#include "ui/ui_utility.h"

namespace Game::App {
namespace {

constexpr int kFinger = 0;                // the scripted finger: pointer 0, as the mouse's left button
constexpr float kMaskFadeSeconds = 0.3f;  // the black mask's fade when the level shows
constexpr double kSettlementDelaySeconds = 1;  // game s from the finish to the settlement screen
constexpr double kReadSettlementSeconds = 1;   // game s the autopilot looks at that screen before pressing
constexpr double kRetapSeconds = 2;            // game s before it presses again when nothing happened

// "Level_1_3" -> 1, 3; anything else -> false.
bool ParseLevelName(const std::string& name, int& level, int& stage) {
    constexpr std::string_view kPrefix = "Level_";
    if (name.rfind(kPrefix, 0) != 0) return false;
    const char* p = name.data() + kPrefix.size();
    const char* end = name.data() + name.size();
    auto [afterLevel, e1] = std::from_chars(p, end, level);
    if (e1 != std::errc() || afterLevel == end || *afterLevel != '_') return false;
    auto [afterStage, e2] = std::from_chars(afterLevel + 1, end, stage);
    return e2 == std::errc() && afterStage == end && level > 0 && stage > 0;
}

rt::Vector2 ScreenCentre() {
    return rt::Vector2(static_cast<float>(rt::Screen::width()) / 2,
                       static_cast<float>(rt::Screen::height()) / 2);
}

// Window pixels (origin top left, y down) to screen pixels (origin bottom left).
rt::Vector2 WindowToScreen(const rt::Vector2& window) {
    return rt::Vector2(window.x, static_cast<float>(rt::Screen::height()) - window.y);
}

}  // namespace

LevelPlaySession::LevelPlaySession(Config config, rt::Engine& engine, const std::string& assetRoot)
    : config_(std::move(config)), engine_(engine) {
    if (!ParseLevelName(config_.levelName, level_, stage_)) {
        throw std::invalid_argument(
            fmt::format("no level '{0}': level names read Level_<level>_<stage>", config_.levelName));
    }
    const std::filesystem::path scene =
        std::filesystem::path(assetRoot) / "Game" / "Scene" / (config_.levelName + ".scene");
    if (!std::filesystem::exists(scene)) {
        throw std::invalid_argument(
            fmt::format("no level '{0}': {1} does not exist", config_.levelName, scene.string()));
    }
    inputHook_ = engine_.AddHook(rt::FramePhase::Input, "LevelPlaySession", [this] { OnInput(); });
    loading_ = LoadLevel();
}

LevelPlaySession::~LevelPlaySession() {
    engine_.RemoveHook(inputHook_);
    if (subscribed_) {
        if (rt::EventManager* events = Framework::EventComponent()) {
            events->Unsubscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                                rt::EventHandler::Bind(this, &LevelPlaySession::OnTouchDown));
            events->Unsubscribe(OnPlayerReachFinishLineEventArgs::UniqueId(),
                                rt::EventHandler::Bind(this, &LevelPlaySession::OnFinish));
        }
    }
}

rt::Task<void> LevelPlaySession::LoadLevel() {
    const std::weak_ptr<int> alive = alive_;
    try {
        // The framework root resolves its managers when it starts, in the first frame.
        co_await rt::NextFrame(alive);
        BootLevelPlay();
        rt::EventManager* events = Framework::EventComponent();
        events->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &LevelPlaySession::OnTouchDown));
        events->Subscribe(OnPlayerReachFinishLineEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &LevelPlaySession::OnFinish));
        subscribed_ = true;

        // The home screen reads the level count from the game's settings; they load beside the level.
        std::optional<rt::Task<void>> settings;
        if (SettingUtility::GameSetting() == nullptr) {
            SettingUtility::RegisterSettingTypes();
            settings = SettingUtility::LoadSettingsAsync();
        }

        // The black mask covers the loading level and lifts once it is ready; the driving panel is up
        // before the level is, so the first touch that counts reaches it.
        BootLevelUi();
        co_await UIUtility::LoadGrayMaterialAsync();
        if (alive.expired()) co_return;
        co_await UIUtility::OpenFormAsync<BlackForm>(BlackForm::UniqueId());
        if (alive.expired()) co_return;
        UIUtility::ShowBlackMask(0);
        // Opens under the mask while the level loads, so the panel costs the loading no frames.
        rt::Task<ControlForm*> panel = UIUtility::OpenFormAsync<ControlForm>(ControlForm::UniqueId());

        co_await SceneUtility::LoadSceneAsync(config_.levelName);
        if (alive.expired()) co_return;
        LevelBusSystem* busSystem = LevelBusSystem::Get();
        if (busSystem == nullptr) busSystem = SystemBase::Create<LevelBusSystem>();
        co_await busSystem->LoadAsync();
        if (alive.expired()) co_return;
        LevelCameraSystem* cameraSystem = LevelCameraSystem::Get();
        if (cameraSystem == nullptr) cameraSystem = SystemBase::Create<LevelCameraSystem>();
        co_await cameraSystem->LoadAsync();
        if (alive.expired()) co_return;

        co_await panel;
        if (alive.expired()) co_return;
        if (settings) {
            co_await *settings;
            if (alive.expired()) co_return;
        }
        // The coin counter stands above everything, the mask included, so it comes once the level is
        // there to show. The home screen shows the saved position (a run without a save has none to
        // show); it is up before the first touch, which closes it.
        rt::Task<CoinForm*> coins = UIUtility::OpenFormAsync<CoinForm>(CoinForm::UniqueId());
        if (GameDataSystem::Get() != nullptr) {
            co_await UIUtility::OpenFormAsync<HomeForm>(HomeForm::UniqueId());
            if (alive.expired()) co_return;
        }
        co_await coins;
        if (alive.expired()) co_return;

        const SceneManager* level = SceneManager::Current();
        if (level != nullptr && !level->BusRoutes().empty() && level->BusRoutes()[0].Get() != nullptr) {
            traffic_ = std::make_unique<TrafficView>(*level->BusRoutes()[0].Get());
        }
        ready_ = true;
        readyTime_ = rt::Time::unscaledTime();
        rt::EngineLog().debug("level {0} ready at {1:.2f} s", config_.levelName, readyTime_);
        UIUtility::HideBlackMaskAsync(kMaskFadeSeconds).Forget();
    } catch (const std::exception& e) {
        if (alive.expired()) co_return;
        failed_ = true;
        fmt::print(stderr, "level {0} failed to start: {1}\n", config_.levelName, e.what());
        if (config_.quitWhenFinished) engine_.RequestQuit();
    }
}

void LevelPlaySession::OnInput() {
    if (finished() && !ended_) FollowSettlement();
    if (ended_ && config_.quitWhenFinished && rt::Time::time() >= endTime_ + config_.quitDelaySeconds)
        engine_.RequestQuit();
    rt::PointerInput& input = rt::PointerInput::Get();
    for (const rt::Vector2& at : taps_) {
        if (input.IsDown(kFinger)) input.Release(kFinger, at);
        input.Press(kFinger, at);
        input.Release(kFinger, at);
    }
    taps_.clear();
    // A timeline goes on after the finish: it may press the settlement screen's button.
    if (!ready_ || (finished() && config_.driver != Driver::Timeline)) return;
    switch (config_.driver) {
        case Driver::Player:
            break;
        case Driver::Timeline:
            config_.timeline->TakeDue(rt::Time::unscaledTime(), [&](const TouchStep& step) {
                const rt::Vector2 at = step.position ? WindowToScreen(*step.position) : ScreenCentre();
                if (step.down) {
                    input.Press(kFinger, at);
                } else {
                    input.Release(kFinger, at);
                }
            });
            break;
        case Driver::Autopilot: {
            if (rt::Time::unscaledTime() < readyTime_ + config_.startDelaySeconds) break;
            const PlayerBusEntity* bus = LevelBusSystem::Get()->PlayerBusEntity();
            if (bus == nullptr || traffic_ == nullptr) break;
            HoldFinger(autopilot_.WantsTouch(traffic_->Bus(*bus), traffic_->Refresh()));
            break;
        }
        case Driver::Policy:
            if (rt::Time::unscaledTime() < readyTime_ + config_.startDelaySeconds) break;
            HoldFinger(config_.policy());
            break;
    }
}

void LevelPlaySession::FollowSettlement() {
    if (!config_.settle) {
        End();
        return;
    }
    settlement_.Update(rt::Time::time());
    if (settlement_.settled()) {
        const GameDataSystem* data = GameDataSystem::Get();
        settledLine_ = fmt::format("settled level={0} stage={1} coins={2}", level_, stage_,
                                   data != nullptr ? data->Coin() : 0);
        if (config_.printResult) fmt::print("{0}\n", settledLine_);
        End();
        return;
    }
    if (!settlement_.showing()) return;
    switch (config_.driver) {
        case Driver::Autopilot:
            // A player reads the screen for a moment, then presses its button; again if a press went
            // astray.
            if (rt::Time::time() >= settlement_.shownAt() + kReadSettlementSeconds + nextTapDelay_) {
                if (std::optional<rt::Vector2> button = settlement_.ButtonScreenPosition()) {
                    rt::EngineLog().debug("autopilot presses the settlement button at ({0:.0f}, {1:.0f})",
                                          button->x, button->y);
                    Tap(*button);
                }
                nextTapDelay_ += kRetapSeconds;
            }
            break;
        case Driver::Timeline:
            // Nothing more will touch the screen: the run ends with the screen up.
            if (config_.timeline->finished()) {
                rt::EngineLog().info("the touch timeline ended before the settlement screen was pressed");
                End();
            }
            break;
        case Driver::Player:
        case Driver::Policy:
            break;
    }
}

void LevelPlaySession::End() {
    ended_ = true;
    endTime_ = rt::Time::time();
    if (config_.quitWhenFinished && config_.quitDelaySeconds <= 0) engine_.RequestQuit();
}

void LevelPlaySession::HoldFinger(bool touch) {
    rt::PointerInput& input = rt::PointerInput::Get();
    if (touch && !input.IsDown(kFinger)) input.Press(kFinger, ScreenCentre());
    if (!touch && input.IsDown(kFinger)) input.Release(kFinger, ScreenCentre());
}

void LevelPlaySession::Tap(const rt::Vector2& screenPosition) {
    taps_.push_back(screenPosition);
}

void LevelPlaySession::OnTouchDown(void* /*sender*/, rt::GameEventArgs& /*e*/) {
    if (!raceStarted_ && ready_) StartRace();
}

void LevelPlaySession::StartRace() {
    raceStarted_ = true;
    rt::EngineLog().debug("StartGame");
    Game::PlayerBusEntity* bus = LevelBusSystem::Get()->PlayerBusEntity();
    bus->AddComponent(std::make_shared<BusEngine>());
    bus->AddComponent(std::make_shared<BusStop>());
    bus->Rigidbody()->SetIsKinematic(false);
    SystemBase::Create<LevelTimerSystem>()->StartWatch();
    Framework::EventComponent()->Fire(this, OnLevelRaceStartedEventArgs::Create());
    UIUtility::CloseForm(HomeForm::UniqueId());
    UIUtility::OpenForm(GameInterfaceForm::UniqueId());
}

void LevelPlaySession::OnFinish(void* /*sender*/, rt::GameEventArgs& e) {
    if (dynamic_cast<OnPlayerReachFinishLineEventArgs*>(&e) == nullptr) return;
    if (++finishCount_ > 1) return;  // the race ends once; a later crash after the win changes nothing
    LevelBusSystem* busSystem = LevelBusSystem::Get();
    victory_ = busSystem != nullptr && busSystem->WinOrLose;
    if (busSystem != nullptr && busSystem->PlayerBusEntity() != nullptr)
        busSystem->PlayerBusEntity()->RemoveComponent(BusPlayerControlInput::UniqueId());
    if (const LevelTimerSystem* timer = LevelTimerSystem::Get()) racingSeconds_ = timer->RacingSeconds();
    resultLine_ = fmt::format("result level={0} stage={1} outcome={2} seconds={3:.2f}", level_, stage_,
                              victory_ ? "victory" : "fail", racingSeconds_);
    if (config_.printResult) fmt::print("{0}\n", resultLine_);
    if (config_.settle) settlement_.Schedule(victory_, rt::Time::time() + kSettlementDelaySeconds);
}

std::unique_ptr<LevelPlaySession> StartLevelPlay(const AppOptions& options, rt::Engine& engine,
                                                 bool windowed) {
    LevelPlaySession::Config config;
    config.levelName = options.playLevel;
    config.settle = true;
    // A player in a window, or a screenshot, sees the coins land for a moment; other headless runs end
    // at once.
    if (windowed || !options.screenshot.empty()) config.quitDelaySeconds = 3;
    if (options.autopilot) {
        config.driver = LevelPlaySession::Driver::Autopilot;
    } else if (!options.inputFile.empty()) {
        config.driver = LevelPlaySession::Driver::Timeline;
        config.timeline = TouchTimeline::Load(options.inputFile);
    }
    return std::make_unique<LevelPlaySession>(std::move(config), engine, AssetRoot(options).string());
}

}  // namespace Game::App
