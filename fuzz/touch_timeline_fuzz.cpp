// libFuzzer entry for the touch timeline (--input): every input is parsed as a timeline file. A bad
// file may only fail with the std::runtime_error the parser documents; any other exception, a crash,
// a hang or undefined behaviour is a finding. A timeline it accepts must hold what the game relies on
// when it replays it: downs and ups alternating from a down, times finite and never decreasing,
// positions finite and at least 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/level_play/touch_timeline.h"

namespace {

void Require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Game::App::TouchTimeline timeline = Game::App::TouchTimeline::Parse(text, "fuzz.txt");
        bool down = false;
        double lastTime = 0;
        for (const Game::App::TouchStep& step : timeline.steps()) {
            Require(step.down != down);
            Require(std::isfinite(step.time) && step.time >= lastTime);
            if (step.position) {
                Require(std::isfinite(step.position->x) && step.position->x >= 0);
                Require(std::isfinite(step.position->y) && step.position->y >= 0);
            }
            down = step.down;
            lastTime = step.time;
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
