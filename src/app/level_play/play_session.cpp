#include "app/level_play/play_session.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "app/app_setup.h"
#include "bus/player_bus_entity.h"
#include "camera/ui_camera.h"
#include "data/save/game_data_system.h"
#include "level/bus_route.h"
#include "level/level_bus_system.h"
#include "level/level_timer_system.h"
#include "level/scene_manager.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/pointer_input.h"
#include "platform/rendering/camera.h"
#include "platform/tasks/task_errors.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "procedure/game_procedure.h"
#include "procedure/game_start_utility.h"
#include "procedure/nodes/game_lose_node.h"
#include "procedure/nodes/game_win_node.h"
#include "procedure/nodes/level_racing_node.h"
#include "procedure/nodes/level_waiting_start_node.h"
#include "procedure/nodes/load_next_level_node.h"
#include "ui/forms/failed_settlement_form.h"
#include "ui/forms/victory_settlement_form.h"
#include "ui/ui_utility.h"

namespace Game::App {
namespace {

using namespace Game::VisualProcedure;

constexpr int kFinger = 0;                    // the scripted finger: pointer 0, as the mouse's left button
constexpr double kReadSettlementSeconds = 1;  // game s the autopilot looks at a settlement before pressing
constexpr double kRetapSeconds = 2;           // game s before it presses again when nothing happened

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

// The open settlement screen, or null.
const SettlementForm* OpenSettlementForm() {
    for (int form : {VictorySettlementForm::UniqueId(), FailedSettlementForm::UniqueId()}) {
        if (UIUtility::IsFormOpened(form)) return UIUtility::GetForm<SettlementForm>(form);
    }
    return nullptr;
}

// Screen pixels (origin bottom left) of the middle of the settlement button while it takes a press, as a
// player would aim at it; absent while it is disabled.
std::optional<rt::Vector2> ButtonScreenPosition(const SettlementForm& form) {
    const UICamera* uiCamera = UICamera::Current();
    if (uiCamera == nullptr || uiCamera->Camera() == nullptr) return std::nullopt;
    const rt::Button* button = form.SettleButton();
    if (button == nullptr || !button->interactable()) return std::nullopt;
    const auto* rect = button->gameObject()->GetComponent<rt::RectTransform>();
    if (rect == nullptr) return std::nullopt;
    const rt::Rect r = rect->rect();
    const rt::Vector3 middle = button->gameObject()->transform()->TransformPoint(
        rt::Vector3(r.x + r.width / 2, r.y + r.height / 2, 0));
    const rt::Vector3 screen = uiCamera->Camera()->WorldToScreenPoint(middle);
    return rt::Vector2(screen.x, screen.y);
}

}  // namespace

PlaySession::PlaySession(Config config, rt::Engine& engine, const std::string& assetRoot)
    : config_(std::move(config)), engine_(engine) {
    if (!config_.levelName.empty()) {
        int level = 0;
        int stage = 0;
        if (!ParseLevelName(config_.levelName, level, stage)) {
            throw std::invalid_argument(
                fmt::format("no level '{0}': level names read Level_<level>_<stage>", config_.levelName));
        }
        const std::filesystem::path scene =
            std::filesystem::path(assetRoot) / "Game" / "Scene" / (config_.levelName + ".scene");
        if (!std::filesystem::exists(scene)) {
            throw std::invalid_argument(
                fmt::format("no level '{0}': {1} does not exist", config_.levelName, scene.string()));
        }
        GameStartUtility::SetAfterSaveLoaded(
            [level, stage] { GameDataSystem::Get()->SetCurrentPosition(level, stage); });
    }
    // A step of the flow that fails leaves the game in its node for ever: the run ends instead.
    rt::SetUnobservedErrorHandler([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            rt::EngineLog().error("the game's flow stopped: {0}", e.what());
            if (failure_.empty()) failure_ = e.what();
        }
        failed_ = true;
        engine_.RequestQuit();
    });
    inputHook_ = engine_.AddHook(rt::FramePhase::Input, "PlaySession", [this] { OnInput(); });
}

PlaySession::~PlaySession() {
    engine_.RemoveHook(inputHook_);
    rt::SetUnobservedErrorHandler({});
    GameStartUtility::SetAfterSaveLoaded({});
}

void PlaySession::OnInput() {
    if (ended_ && rt::Time::time() >= endTime_ + config_.quitDelaySeconds && config_.quitWhenFinished)
        engine_.RequestQuit();
    if (const ProcedureNodeBase* node = GameProcedure::RunningNode()) {
        const std::type_index type(typeid(*node));
        // The graph never visits one class twice in a row, so a change of class is a new visit.
        if (type != node_) {
            node_ = type;
            OnNodeEntered(type);
        }
    }
    rt::PointerInput& input = rt::PointerInput::Get();
    for (const rt::Vector2& at : taps_) {
        if (input.IsDown(kFinger)) input.Release(kFinger, at);
        input.Press(kFinger, at);
        input.Release(kFinger, at);
    }
    taps_.clear();
    if (!ended_) Drive();
}

void PlaySession::OnNodeEntered(const std::type_index& node) {
    const GameDataSystem* data = GameDataSystem::Get();
    if (node == typeid(LevelWaitingStartNode)) {
        // The next level is there and the save holds its position: a later run goes on from it.
        if (config_.levels > 0 && settlements_ >= config_.levels) {
            End();
            return;
        }
        level_ = data->CurrentLevel();
        stage_ = data->CurrentStage();
        ready_ = tookInput_ = true;
        raceStarted_ = finished_ = false;
        readyTime_ = rt::Time::unscaledTime();
        settlementShownAt_.reset();
        nextTapDelay_ = 0;
        traffic_.reset();
        const SceneManager* scene = SceneManager::Current();
        if (scene != nullptr && !scene->BusRoutes().empty() && scene->BusRoutes()[0].Get() != nullptr)
            traffic_ = std::make_unique<TrafficView>(*scene->BusRoutes()[0].Get());
        rt::EngineLog().debug("Level_{0}_{1} ready at {2:.2f} s", level_, stage_, readyTime_);
    } else if (node == typeid(LevelRacingNode)) {
        raceStarted_ = true;
    } else if (node == typeid(GameWinNode) || node == typeid(GameLoseNode)) {
        finished_ = true;
        victory_ = node == typeid(GameWinNode);
        if (const LevelTimerSystem* timer = LevelTimerSystem::Get()) racingSeconds_ = timer->RacingSeconds();
        HoldFinger(false);
        resultLine_ = fmt::format("result level={0} stage={1} outcome={2} seconds={3:.2f}", level_, stage_,
                                  victory_ ? "victory" : "fail", racingSeconds_);
        lines_.push_back(resultLine_);
        if (config_.printResult) fmt::print("{0}\n", resultLine_);
        if (!config_.settle) End();
    } else if (node == typeid(LoadNextLevelNode) && finished_) {
        ready_ = false;
        ++settlements_;
        settledLine_ = fmt::format("settled level={0} stage={1} coins={2} passLevel={3}", level_, stage_,
                                   data->Coin(), data->PassLevel());
        lines_.push_back(settledLine_);
        if (config_.printResult) fmt::print("{0}\n", settledLine_);
    }
}

void PlaySession::Drive() {
    rt::PointerInput& input = rt::PointerInput::Get();
    if (config_.driver == Driver::Timeline) {
        // A touch due before the game takes input comes on the first frame it does.
        if (!tookInput_) return;
        // Touches ran out on the settlement screen: nothing will press its button.
        if (finished_ && config_.timeline->finished() && OpenSettlementForm() != nullptr) {
            End();
            return;
        }
        config_.timeline->TakeDue(rt::Time::unscaledTime(), [&](const TouchStep& step) {
            const rt::Vector2 at = step.position ? WindowToScreen(*step.position) : ScreenCentre();
            if (step.down) {
                input.Press(kFinger, at);
            } else {
                input.Release(kFinger, at);
            }
        });
        return;
    }
    if (finished_) {
        if (config_.driver == Driver::Autopilot) PressSettlementButton();
        return;
    }
    if (!ready_ || rt::Time::unscaledTime() < readyTime_ + config_.startDelaySeconds) return;
    switch (config_.driver) {
        case Driver::Autopilot: {
            // Its first press on the panel starts the race; then it holds and lifts to drive.
            const PlayerBusEntity* bus = LevelBusSystem::Get()->PlayerBusEntity();
            if (bus == nullptr || traffic_ == nullptr) break;
            HoldFinger(autopilot_.WantsTouch(traffic_->Bus(*bus), traffic_->Refresh()));
            break;
        }
        case Driver::Policy:
            HoldFinger(config_.policy());
            break;
        case Driver::Player:
        case Driver::Timeline:
            break;
    }
}

void PlaySession::PressSettlementButton() {
    const SettlementForm* form = OpenSettlementForm();
    if (form == nullptr) return;
    if (!settlementShownAt_) settlementShownAt_ = rt::Time::time();
    // A player reads the screen for a moment, then presses its button; again if a press went astray.
    if (rt::Time::time() < *settlementShownAt_ + kReadSettlementSeconds + nextTapDelay_) return;
    if (std::optional<rt::Vector2> button = ButtonScreenPosition(*form)) {
        rt::EngineLog().debug("autopilot presses the settlement button at ({0:.0f}, {1:.0f})", button->x,
                              button->y);
        Tap(*button);
    }
    nextTapDelay_ += kRetapSeconds;
}

void PlaySession::End() {
    ended_ = true;
    endTime_ = rt::Time::time();
    if (config_.quitWhenFinished && config_.quitDelaySeconds <= 0) engine_.RequestQuit();
}

void PlaySession::HoldFinger(bool touch) {
    rt::PointerInput& input = rt::PointerInput::Get();
    if (touch && !input.IsDown(kFinger)) input.Press(kFinger, ScreenCentre());
    if (!touch && input.IsDown(kFinger)) input.Release(kFinger, ScreenCentre());
}

std::optional<rt::Vector2> PlaySession::SettlementButtonScreenPosition() {
    const SettlementForm* form = OpenSettlementForm();
    return form != nullptr ? ButtonScreenPosition(*form) : std::nullopt;
}

void PlaySession::Tap(const rt::Vector2& screenPosition) {
    taps_.push_back(screenPosition);
}

std::unique_ptr<PlaySession> StartPlay(const AppOptions& options, rt::Engine& engine, bool windowed) {
    PlaySession::Config config;
    config.levelName = options.playLevel;
    config.levels = options.levels.value_or(options.playLevel.empty() ? 0 : 1);
    // A player in a window, or a screenshot, sees the coins land for a moment; other headless runs end
    // at once.
    if (windowed || !options.screenshot.empty()) config.quitDelaySeconds = 3;
    if (options.autopilot) {
        config.driver = PlaySession::Driver::Autopilot;
    } else if (!options.inputFile.empty()) {
        config.driver = PlaySession::Driver::Timeline;
        config.timeline = TouchTimeline::Load(options.inputFile);
    }
    return std::make_unique<PlaySession>(std::move(config), engine, AssetRoot(options).string());
}

}  // namespace Game::App
