#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "app/app_options.h"
#include "app/level_play/autopilot.h"
#include "app/level_play/touch_timeline.h"
#include "app/level_play/traffic_view.h"
#include "platform/engine/engine_loop.h"
#include "platform/engine/math.h"

namespace Game::App {

// A player over the game's own flow: watches the procedure runner's nodes and touches the screen as a
// player would, through rt::PointerInput from the engine's input phase, so every touch reaches the
// game through the UI event system and the driving panel (whatever lies above it and takes raycasts,
// the black mask's block or a settlement panel, swallows it).
//
// Optionally moves the saved position to `levelName` before start-up reads it. For every race it
// prints "result level=L stage=S outcome=victory|fail seconds=T" when the outcome is read (T: the
// race's game seconds), and "settled level=L stage=S coins=C passLevel=P" once the settlement's coins
// have landed (C and P: the saved coin total and pass level then). Once the level after the `levels`th
// settlement has loaded (so the save holds the new position), or at the first outcome without `settle`,
// the run's play is over and the engine is asked to quit.
//
// Who touches: the window's mouse (Player), the autopilot (it presses the panel to start a race, drives,
// and presses the settlement button at its place on screen), a touch timeline, or a caller's policy.
// Main thread only; lives as long as the engine runs.
class PlaySession {
public:
    enum class Driver { Player, Autopilot, Timeline, Policy };

    struct Config {
        std::string levelName;  // "Level_1_3"; empty: play from the saved position
        Driver driver = Driver::Player;
        std::optional<TouchTimeline> timeline;  // with Driver::Timeline
        // With Driver::Policy: asked every input phase of a race whether the finger is down.
        std::function<bool()> policy;
        // Seconds the autopilot or a policy waits once a level shows before its first touch; the
        // traffic runs from the level's load, so this shifts where the cars are when the race starts.
        double startDelaySeconds = 0;
        bool printResult = true;
        bool quitWhenFinished = true;
        // Plays the settlements too (the autopilot presses their buttons); without, the play is over
        // at the first outcome.
        bool settle = true;
        // Settlements after which the play is over; 0: never.
        int levels = 0;
        // Game seconds the game keeps running after the play is over before the quit, so a player in
        // a window sees the coins land.
        double quitDelaySeconds = 0;
    };

    // Throws std::invalid_argument naming the level when it is not "Level_<level>_<stage>" or has no
    // scene file under `assetRoot`.
    PlaySession(Config config, rt::Engine& engine, const std::string& assetRoot);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // The level and stage of the current (or last) race.
    int level() const { return level_; }
    int stage() const { return stage_; }
    // The level is shown and waits for the touch that starts the race, or plays.
    bool ready() const { return ready_; }
    bool raceStarted() const { return raceStarted_; }
    // The current race's outcome has been read.
    bool finished() const { return finished_; }
    bool victory() const { return victory_; }
    float racingSeconds() const { return racingSeconds_; }
    const std::string& resultLine() const { return resultLine_; }
    const std::string& settledLine() const { return settledLine_; }
    // Every result and settled line so far, in order.
    const std::vector<std::string>& lines() const { return lines_; }
    int settlements() const { return settlements_; }
    // The play is over (as configured).
    bool ended() const { return ended_; }
    // 0 while all goes well; 1 once a step of the game's flow failed (the run ends then).
    int exitCode() const { return failed_ ? 1 : 0; }
    // The failed step's error message (a broken asset's names its file, object and field); empty
    // while all goes well.
    const std::string& failure() const { return failure_; }
    // The autopilot's picture of the traffic (null before a level shows or without crossings).
    const TrafficView* trafficView() const { return traffic_.get(); }
    const Autopilot& autopilot() const { return autopilot_; }

    // One tap of pointer 0 at `screenPosition` (pixels, origin bottom left), pressed and released in
    // the next input phase. A finger the driver still holds is lifted first.
    void Tap(const rt::Vector2& screenPosition);
    // Screen pixels of the middle of the open settlement screen's button while it takes a press;
    // absent without one.
    static std::optional<rt::Vector2> SettlementButtonScreenPosition();

private:
    void OnInput();
    void OnNodeEntered(const std::type_index& node);
    void Drive();
    void PressSettlementButton();
    void End();
    static void HoldFinger(bool touch);

    Config config_;
    rt::Engine& engine_;
    int level_ = 0;
    int stage_ = 0;
    Autopilot autopilot_;
    std::unique_ptr<TrafficView> traffic_;
    rt::Engine::HookId inputHook_ = 0;
    std::optional<std::type_index> node_;  // class of the running node at the last input phase
    std::vector<rt::Vector2> taps_;
    bool ready_ = false;
    bool tookInput_ = false;  // a level has shown once: timeline touches are due from then on
    double readyTime_ = 0;    // unscaled s when the current level showed
    bool raceStarted_ = false;
    bool finished_ = false;
    bool victory_ = false;
    float racingSeconds_ = 0;
    std::optional<double> settlementShownAt_;  // game s
    double nextTapDelay_ = 0;
    int settlements_ = 0;
    bool failed_ = false;
    std::string failure_;
    bool ended_ = false;
    double endTime_ = 0;
    std::string resultLine_;
    std::string settledLine_;
    std::vector<std::string> lines_;
};

// The program's play: a session over `options` (autopilot, --input timeline, or the player's own
// touches), from --play-level or the saved position, for --levels settlements (1 with --play-level,
// else for ever). Throws with a message naming the level on a bad name, and naming the file and line
// on a bad timeline. In a window the game goes on for a few seconds after the last settlement.
std::unique_ptr<PlaySession> StartPlay(const AppOptions& options, rt::Engine& engine, bool windowed);

}  // namespace Game::App
