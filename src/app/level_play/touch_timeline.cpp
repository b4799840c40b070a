#include "app/level_play/touch_timeline.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Game::App {
namespace {

std::string_view Trim(std::string_view s) {
    const size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

}  // namespace

TouchTimeline TouchTimeline::Parse(std::string_view text, const std::string& fileName) {
    TouchTimeline timeline;
    int lineNumber = 0;
    bool down = false;
    double lastTime = 0;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        auto fail = [&](const std::string& problem) {
            throw std::runtime_error(fmt::format("{0}:{1}: {2}", fileName, lineNumber, problem));
        };
        const size_t space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view number =
            space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
        if (word != "down" && word != "up")
            fail(fmt::format("expected 'down T' or 'up T', found '{0}'", line));
        double time = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), time);
        if (number.empty() || error != std::errc() || end != number.data() + number.size() || !(time >= 0))
            fail(fmt::format("'{0}' is not a time in seconds", number));
        if (time < lastTime) fail(fmt::format("time {0} is before the previous event's {1}", time, lastTime));
        const bool isDown = word == "down";
        if (isDown == down)
            fail(isDown ? "'down' while the finger is already down" : "'up' without a 'down' before it");
        down = isDown;
        lastTime = time;
        timeline.steps_.push_back(TouchStep{isDown, time});
    }
    return timeline;
}

TouchTimeline TouchTimeline::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{0}: cannot read", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace Game::App
