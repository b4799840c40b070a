#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/level_play/autopilot.h"
#include "app/level_play/level_settlement.h"
#include "app/level_play/touch_timeline.h"
#include "app/level_play/traffic_view.h"
#include "platform/engine/engine_loop.h"
#include "platform/engine/math.h"
#include "platform/tasks.h"

namespace rt {
class GameEventArgs;
class Scene;
}  // namespace rt

namespace Game::App {

// Plays one level scene outside the game's procedure flow: boots what the level needs (the settings
// too), opens the black mask form (covering the screen while loading), the driving panel (ControlForm)
// and the coin counter, loads the scene, shows the bus and the level camera, opens the home screen
// (when there is a save to read), then fades the mask out over 0.3 s (readiness does not wait for the
// fade). Forms run in every run, headless ones too. The first touch-down event from the panel starts
// the race as the waiting node would (engine and hold-still on the bus, body dynamic, level timer
// running, the home screen closed and the in-level form opened). When the race ends (the finish event,
// won or crashed) the controls go and the line "result level=L stage=S outcome=victory|fail seconds=T"
// is printed; then, with `settle`, the settlement screen follows (see Config) and "settled level=L
// stage=S coins=C" is printed once its coins have landed; then the engine is asked to quit.
//
// Who touches: the window's mouse, the autopilot, a touch timeline or a caller's policy; the last three
// press pointer 0 through rt::PointerInput (at the screen's centre, or where a timeline line says),
// from the engine's input phase, once the level is ready for input. Every touch reaches the game only
// through the UI event system and the driving panel, so whatever lies above the panel and takes
// raycasts (the black mask's block, a settlement panel) swallows it. Main thread only; lives as long as
// the engine runs the level.
class LevelPlaySession {
public:
    enum class Driver { Player, Autopilot, Timeline, Policy };

    struct Config {
        std::string levelName;  // "Level_1_3"
        Driver driver = Driver::Player;
        std::optional<TouchTimeline> timeline;  // with Driver::Timeline
        // With Driver::Policy: asked every input phase whether the finger is down (a tool's player).
        std::function<bool()> policy;
        // Seconds the autopilot or a policy waits once the level is ready before its first touch; the
        // traffic runs from the level's load, so this shifts where the cars are when the race starts.
        double startDelaySeconds = 0;
        bool printResult = true;
        bool quitWhenFinished = true;
        // Opens the victory or failure screen 1 s after the finish, as the level loop will; the run
        // ends once its button was pressed and the coins have landed (the autopilot presses it like a
        // player; a timeline may, before it runs out). Without, the run ends at the finish.
        bool settle = false;
        // Game seconds the level keeps running after its end before the quit, so a player in a window
        // sees the coins land or the crash settle.
        double quitDelaySeconds = 0;
    };

    // Throws std::invalid_argument naming the level when it is not "Level_<level>_<stage>" or has no
    // scene file under `assetRoot`.
    LevelPlaySession(Config config, rt::Engine& engine, const std::string& assetRoot);
    ~LevelPlaySession();
    LevelPlaySession(const LevelPlaySession&) = delete;
    LevelPlaySession& operator=(const LevelPlaySession&) = delete;

    int level() const { return level_; }
    int stage() const { return stage_; }
    // The bus and camera are shown and touches reach the game.
    bool ready() const { return ready_; }
    bool raceStarted() const { return raceStarted_; }
    bool finished() const { return finishCount_ > 0; }
    // Finish events seen (the race ends at the first).
    int finishCount() const { return finishCount_; }
    // The win flag when the finish event arrived.
    bool victory() const { return victory_; }
    float racingSeconds() const { return racingSeconds_; }
    const std::string& resultLine() const { return resultLine_; }
    // "settled level=L stage=S coins=C" once the settlement's coins have landed (C: the saved coins).
    const std::string& settledLine() const { return settledLine_; }
    const LevelSettlement& settlement() const { return settlement_; }
    // 0 once the level has finished or while it runs; 1 when loading it failed.
    int exitCode() const { return failed_ ? 1 : 0; }
    // The autopilot's picture of the traffic (null before the level is ready or without crossings).
    const TrafficView* trafficView() const { return traffic_.get(); }
    const Autopilot& autopilot() const { return autopilot_; }

    // One tap of pointer 0 at `screenPosition` (pixels, origin bottom left): pressed and released in
    // the next input phase, whether or not the level is ready or finished (a settlement button). A
    // finger the driver still holds is lifted first.
    void Tap(const rt::Vector2& screenPosition);

private:
    rt::Task<void> LoadLevel();
    void OnInput();
    void OnTouchDown(void* sender, rt::GameEventArgs& e);
    void OnFinish(void* sender, rt::GameEventArgs& e);
    void StartRace();
    // After the finish: the settlement screen's course (opening, the autopilot's press, the payout),
    // or the end at once without one.
    void FollowSettlement();
    // The run's play is over; the quit follows after quitDelaySeconds.
    void End();
    // Presses or lifts the scripted finger to match `touch`.
    static void HoldFinger(bool touch);

    Config config_;
    rt::Engine& engine_;
    int level_ = 0;
    int stage_ = 0;
    Autopilot autopilot_;
    std::unique_ptr<TrafficView> traffic_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // owner token of the loading task's waits
    rt::Task<void> loading_;
    rt::Engine::HookId inputHook_ = 0;
    std::vector<rt::Vector2> taps_;  // screen positions of the taps asked for since the last input phase
    bool subscribed_ = false;
    bool ready_ = false;
    double readyTime_ = 0;  // unscaled s when the level became ready
    bool raceStarted_ = false;
    bool failed_ = false;
    bool victory_ = false;
    int finishCount_ = 0;
    float racingSeconds_ = 0;
    LevelSettlement settlement_;
    double nextTapDelay_ = 0;  // game s past the first press at which the autopilot presses again
    bool ended_ = false;
    double endTime_ = 0;  // game seconds at the end
    std::string resultLine_;
    std::string settledLine_;
};

// The program's entry to level play (--play-level): a session over `options` (autopilot, --input
// timeline, or the player's own touches). Throws with a message naming the level on a bad name, and
// naming the file and line on a bad timeline. In a window the level goes on for a few seconds after its
// finish before the quit.
std::unique_ptr<LevelPlaySession> StartLevelPlay(const AppOptions& options, rt::Engine& engine,
                                                 bool windowed);

}  // namespace Game::App
