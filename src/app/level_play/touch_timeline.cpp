/*
 * Turns the text of a touch timeline into a list of finger changes to replay by time. Parse goes
 * line by line: it cuts the comment, trims, splits into words, reads the numbers, then checks the
 * event against the one before it. Trim and Words return views into the text, so the text must
 * outlive the parse, while the finished steps hold plain values. The first bad line throws, so no
 * half-read timeline gets out.
 */
#include "app/level_play/touch_timeline.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Game::App {
namespace {

std::string_view Trim(std::string_view s) {
    const size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The line's words, split at spaces and tabs (the line is trimmed and not empty).
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const size_t space = line.find_first_of(" \t");
        words.push_back(line.substr(0, space));
        // The rest begins at the blank just found; trimming drops the whole run, so two blanks
        // between words give no empty word.
        line = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
    }
    return words;
}

// Larger times and pixel positions are nonsense, and "inf" or 1e300 would not fit a float position.
constexpr double kMaxNumber = 1e9;

// A whole word as a number from 0 to kMaxNumber.
bool ReadNumber(std::string_view word, double& value) {
    // from_chars stops at the first character it cannot use, so "1.5s" reads as 1.5 but fails the
    // end check. It also takes "nan", which fails value >= 0.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && error == std::errc() && end == word.data() + word.size() && value >= 0 &&
           value <= kMaxNumber;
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
        const std::vector<std::string_view> words = Words(line);
        // Three words would be an X without its Y. A lone "down" passes here and is refused below
        // for its empty time.
        if ((words[0] != "down" && words[0] != "up") || words.size() > 4 || words.size() == 3)
            fail(fmt::format("expected 'down T [X Y]' or 'up T [X Y]', found '{0}'", line));
        double time = 0;
        const std::string_view number = words.size() > 1 ? words[1] : std::string_view{};
        if (!ReadNumber(number, time)) fail(fmt::format("'{0}' is not a time in seconds", number));
        std::optional<rt::Vector2> position;
        if (words.size() == 4) {
            double x = 0;
            double y = 0;
            for (const auto& [word, value] : {std::pair{words[2], &x}, std::pair{words[3], &y}}) {
                if (!ReadNumber(word, *value)) fail(fmt::format("'{0}' is not a window pixel position", word));
            }
            position = rt::Vector2(static_cast<float>(x), static_cast<float>(y));
        }
        // Equal times pass, so a down and an up may share one moment.
        if (time < lastTime) fail(fmt::format("time {0} is before the previous event's {1}", time, lastTime));
        const bool isDown = words[0] == "down";
        // A repeat of the state the last event left is refused: after "down 1" and "up 2", "up 3"
        // finds down already false. The text may end with the finger still down.
        if (isDown == down)
            fail(isDown ? "'down' while the finger is already down" : "'up' without a 'down' before it");
        down = isDown;
        lastTime = time;
        timeline.steps_.push_back(TouchStep{isDown, time, position});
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
