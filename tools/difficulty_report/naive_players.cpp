#include "naive_players.h"

namespace DifficultyReport {

const char* PlayerName(PlayerKind kind) {
    switch (kind) {
        case PlayerKind::Autopilot:
            return "autopilot";
        case PlayerKind::Holder:
            return "holder";
        case PlayerKind::Reactive:
            return "reactive";
    }
    return "?";
}

bool ReactivePlayer::Update(double now, bool carNear) {
    seen_.push_back({now, carNear});
    // A small tolerance so a sight exactly one reaction time old (in frame steps) counts as reacted to.
    constexpr double kEpsilon = 1e-6;
    while (!seen_.empty() && seen_.front().time <= now - reaction_ + kEpsilon) {
        down_ = !seen_.front().carNear;
        seen_.pop_front();
    }
    return down_;
}

}  // namespace DifficultyReport
