#pragma once

#include <deque>

namespace DifficultyReport {

// The players the report pits against each stage besides the autopilot.
enum class PlayerKind { Autopilot, Holder, Reactive };

const char* PlayerName(PlayerKind kind);

// A naive player with a human reaction time: keeps the finger down, and lifts it while it sees a car
// on screen and near the bus. It acts on what it saw `reactionSeconds` ago, so a car that comes near
// at t is answered at t + reactionSeconds, and so is the car's going away. Pure: the caller tells it
// what is on screen every frame.
class ReactivePlayer {
public:
    explicit ReactivePlayer(double reactionSeconds = 0.3) : reaction_(reactionSeconds) {}

    // `carNear`: whether a car is on screen and near at `now` (s, not decreasing). Returns whether the
    // finger is down now.
    bool Update(double now, bool carNear);

private:
    struct Seen {
        double time;
        bool carNear;
    };
    double reaction_;
    std::deque<Seen> seen_;  // what was seen in the last reaction time, oldest first
    bool down_ = true;
};

}  // namespace DifficultyReport
