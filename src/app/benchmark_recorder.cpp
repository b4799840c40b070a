/*
 * Cuts a run into frames with an input-phase hook and times the steps inside them through the
 * fixed-step observer calls. At a frame boundary the order matters: the ending frame is closed
 * first, then the session is polled for race start, outcome and settlement, and last the marks for
 * the new frame are taken. The recorder's own work at the boundary thus falls between two
 * allocation readings and counts for neither frame. Stop closes the frame still open and takes the
 * final CPU reading, which Report needs for its CPU figure.
 */
#include "app/benchmark_recorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/alloc_counter.h"
#include "app/benchmark_stats.h"
#include "app/level_play/play_session.h"
#include "data/save/game_data_system.h"
#include "platform/engine/time.h"

namespace Game::App {

namespace {

// Room reserved for the samples of about an hour of frames at 60 fps, so growth is rare; growth inside
// a frame is left out of its allocations anyway.
constexpr std::size_t kReservedSamples = 1 << 18;

// To `decimals` places, so the line prints short numbers (dividing by the exact power of ten gives
// the double nearest the decimal).
double Rounded(double value, int decimals) {
    // With 3 decimals, 16.66667 becomes 16666.67, rounds to 16667 and comes back as 16.667.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The seconds as the result line prints them, so the two agree digit for digit.
double AsPrinted(float seconds) {
    // Going through the text also drops float noise: 0.1f widened to a double is 0.10000000149,
    // while "0.10" parses to plain 0.1.
    const std::string text = fmt::format("{0:.2f}", seconds);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// p50, p95, p99 and the largest of `samples` (null each when there are none), rounded to `decimals` places.
nlohmann::ordered_json Spread(std::vector<double> samples, int decimals) {
    // The samples came by value, so sorting leaves the recorder's vectors in the order they were
    // measured.
    std::sort(samples.begin(), samples.end());
    nlohmann::ordered_json spread;
    // Report picks the figures by position (0 to 3), so this order must stay. The 100th percentile
    // is the largest sample.
    for (const double percent : {50.0, 95.0, 99.0, 100.0}) {
        if (samples.empty()) {
            spread.push_back(nullptr);
        } else {
            spread.push_back(Rounded(Percentile(samples, percent), decimals));
        }
    }
    return spread;
}

}  // namespace

BenchmarkRecorder::BenchmarkRecorder(rt::Engine& engine, const PlaySession& session)
    : engine_(engine), session_(session) {
    frameMillis_.reserve(kReservedSamples);
    stepMicros_.reserve(kReservedSamples);
    // The hook captures this and the engine keeps a pointer to the observer, so the recorder must
    // stay at its address until both are taken back by Stop or the destructor.
    hook_ = engine_.AddHook(rt::FramePhase::Input, "BenchmarkRecorder", [this] { OnFrameBoundary(); });
    engine_.SetFixedStepObserver(this);
}

BenchmarkRecorder::~BenchmarkRecorder() {
    // After Stop the engine holds nothing of the recorder, so it is not touched again.
    if (stopped_) return;
    engine_.RemoveHook(hook_);
    engine_.SetFixedStepObserver(nullptr);
}

void BenchmarkRecorder::Stop() {
    if (stopped_) return;
    // No further boundary will come to close the last frame, so it ends here. If no frame ever
    // began there is nothing to close, and Report gives zero for both durations.
    if (frameStart_) {
        CloseFrame(WallClock::now());
        cpuAtLastFrameEnd_ = ProcessCpuSeconds();
    }
    engine_.RemoveHook(hook_);
    engine_.SetFixedStepObserver(nullptr);
    stopped_ = true;
}

void BenchmarkRecorder::OnFrameBoundary() {
    const WallClock::time_point now = WallClock::now();
    if (frameStart_) {
        CloseFrame(now);
    } else {
        // The first boundary ends no frame: it only sets the origin for the wall and CPU figures,
        // so start-up before it is not measured.
        firstFrameStart_ = now;
        cpuAtFirstFrame_ = ProcessCpuSeconds();
    }
    FollowSession();
    frameStart_ = now;
    // Must follow FollowSession, which sets or clears the race start read here. A race first seen
    // at 10.0 game seconds makes frames steady that begin at 12.0 or later.
    steadyAtFrameStart_ = raceStart_ && rt::Time::time() - *raceStart_ >= kSteadyAfterRaceStart;
    ownAllocations_ = 0;
    // Taken last, so that what closing the frame and following the session allocated is not
    // charged to the new frame.
    allocationsAtFrameStart_ = AllocationCount();
}

void BenchmarkRecorder::CloseFrame(WallClock::time_point now) {
    // Read before the push_back below, whose growth may allocate. With 120 allocations since the
    // frame's start, 1 of them the recorder's own, the frame made 119.
    const std::uint64_t made = AllocationCount() - allocationsAtFrameStart_ - ownAllocations_;
    frameMillis_.push_back(std::chrono::duration<double, std::milli>(now - *frameStart_).count());
    lastFrameEnd_ = now;
    // The race that was steady when the frame began must still be on at its end.
    if (steadyAtFrameStart_ && session_.raceStarted() && !session_.finished()) {
        ++steadyFrames_;
        steadyAllocations_ += made;
    }
}

void BenchmarkRecorder::FollowSession() {
    const bool racing = session_.raceStarted() && !session_.finished();
    if (!racing) {
        // Forgetting the start makes the next race wait out its own steady delay.
        raceStart_.reset();
    } else if (!raceStart_) {
        raceStart_ = rt::Time::time();
    }
    if (!session_.finished()) {
        // The session can stay finished over many frames; this flag records the outcome once and
        // is re-armed when the session is no longer finished.
        resultTaken_ = false;
    } else if (!resultTaken_) {
        resultTaken_ = true;
        results_.push_back(RaceResult{session_.level(), session_.stage(), session_.victory(),
                                      AsPrinted(session_.racingSeconds()), std::nullopt, 0});
    }
    // Checked after the result is stored, so a race that finishes and settles within one frame
    // still gets its coins. The counter tells a new settlement from one already copied into the
    // last result.
    if (session_.settlements() > settlementsTaken_ && !results_.empty()) {
        settlementsTaken_ = session_.settlements();
        const GameDataSystem* data = GameDataSystem::Get();
        results_.back().coins = data->Coin();
        results_.back().passLevel = data->PassLevel();
    }
}

void BenchmarkRecorder::FixedStepStarted() {
    stepStart_ = WallClock::now();
}

void BenchmarkRecorder::FixedStepEnded() {
    // The clock is read before any bookkeeping, so the step's time leaves out the cost of storing
    // it.
    const double micros = std::chrono::duration<double, std::micro>(WallClock::now() - stepStart_).count();
    // Growth of the sample vector falls inside the running frame, so it is measured here and
    // CloseFrame subtracts it.
    const std::uint64_t before = AllocationCount();
    stepMicros_.push_back(micros);
    ownAllocations_ += AllocationCount() - before;
}

std::string BenchmarkRecorder::Report() const {
    const nlohmann::ordered_json frameMs = Spread(frameMillis_, 3);
    const nlohmann::ordered_json stepUs = Spread(stepMicros_, 1);
    nlohmann::ordered_json report;
    report["frames"] = frameMillis_.size();
    report["frameMsP50"] = frameMs[0];
    report["frameMsP95"] = frameMs[1];
    report["frameMsP99"] = frameMs[2];
    report["frameMsMax"] = frameMs[3];
    report["fixedSteps"] = stepMicros_.size();
    report["fixedStepUsP99"] = stepUs[2];
    report["steadyFrames"] = steadyFrames_;
    // Needs at least one steady frame, which also keeps the division off zero: 7 allocations over
    // 2 frames give 3.5.
    if (steadyFrames_ > 0 && AllocationCountingEnabled()) {
        report["allocationsPerSteadyFrame"] =
            Rounded(static_cast<double>(steadyAllocations_) / static_cast<double>(steadyFrames_), 3);
    } else {
        report["allocationsPerSteadyFrame"] = nullptr;
    }
    report["peakRssKiB"] = PeakResidentKiB();
    report["wallSeconds"] =
        frameStart_ ? Rounded(std::chrono::duration<double>(lastFrameEnd_ - firstFrameStart_).count(), 3)
                    : 0.0;
    report["cpuSeconds"] = frameStart_ ? Rounded(cpuAtLastFrameEnd_ - cpuAtFirstFrame_, 3) : 0.0;
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (const RaceResult& race : results_) {
        nlohmann::ordered_json entry;
        entry["level"] = race.level;
        entry["stage"] = race.stage;
        entry["outcome"] = race.victory ? "victory" : "fail";
        entry["seconds"] = race.seconds;
        // Coins are set together with the pass level, so their presence stands for both; a race
        // that never settled prints neither.
        if (race.coins) {
            entry["coins"] = *race.coins;
            entry["passLevel"] = race.passLevel;
        }
        results.push_back(std::move(entry));
    }
    report["results"] = std::move(results);
    return report.dump();
}

}  // namespace Game::App
