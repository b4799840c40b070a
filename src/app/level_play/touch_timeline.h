#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace Game::App {

// One scripted finger change, at `time` simulated seconds from launch, where `position` says (window
// pixels from the top-left corner) or, without one, at the screen's centre.
struct TouchStep {
    bool down = false;
    double time = 0;
    std::optional<rt::Vector2> position;
};

// A touch timeline: one event a line, "down T" or "up T" (T in seconds, not decreasing), either
// optionally followed by "X Y" (window pixels from the top-left corner); every number is from 0 to
// 1e9. "#" starts a comment, blank lines are skipped. Downs and ups alternate, starting with a down. Errors are
// std::runtime_error naming the file and line: "<file>:<line>: <problem>".
class TouchTimeline {
public:
    static TouchTimeline Parse(std::string_view text, const std::string& fileName);
    // Reads and parses the file; an unreadable file fails with "<file>: cannot read".
    static TouchTimeline Load(const std::filesystem::path& file);

    const std::vector<TouchStep>& steps() const { return steps_; }

    // The steps due at `now` that have not been taken yet, in order; each step is taken once. A step
    // that fell due while the game was not yet taking input comes out on the first call.
    template <class Deliver>
    void TakeDue(double now, Deliver&& deliver) {
        while (next_ < steps_.size() && steps_[next_].time <= now) deliver(steps_[next_++]);
    }
    bool finished() const { return next_ == steps_.size(); }

private:
    std::vector<TouchStep> steps_;
    size_t next_ = 0;
};

}  // namespace Game::App
