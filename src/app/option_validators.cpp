/*
 * Builds the command line's checks of single values, so that a bad value is refused with a
 * readable message before it is used. Each public function wraps a lambda through Refusing; the
 * lambda returns an empty string to accept the value and the message to refuse it. Number checks
 * share ParseExactly, and path checks share KindOf and PathProblem. The touch timeline check also
 * runs the real parser on the file's content.
 */
#include "app/option_validators.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/level_play/touch_timeline.h"

namespace Game::App {

namespace {

// The value as the message shows it: quoted when empty or when it is an option, which is what a value
// forgotten before the next option reads as.
std::string Shown(const std::string& value) {
    if (value.empty() || value.starts_with("--")) return fmt::format("'{0}'", value);
    return value;
}

// The whole text is one number.
template <class Number>
bool ParseExactly(const std::string& text, Number& number) {
    // Text left over after the number refuses the value: "12x" stops at the x, and "1.5" read as a
    // whole number stops at the point. A number too big for its type comes back as an error.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc() && stop == end;
}

enum class Kind { Missing, Folder, File, Other };

// Follows symbolic links, so a link to a folder counts as a folder and a dangling link as Missing.
// The error_code overload keeps a failed lookup from throwing.
Kind KindOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return Kind::Missing;
    if (std::filesystem::is_directory(status)) return Kind::Folder;
    if (std::filesystem::is_regular_file(status)) return Kind::File;
    return Kind::Other;
}

const char* Noun(Kind kind) {
    switch (kind) {
        case Kind::Folder:
            return "folder";
        case Kind::File:
            return "file";
        // Missing has no noun of its own; PathProblem deals with it before asking for one.
        default:
            return "special file";
    }
}

// What is wrong with `value` as the path of a `wanted` (a folder or a file), or nothing.
std::string PathProblem(const std::string& value, Kind wanted, bool mayBeMissing) {
    const Kind kind = KindOf(value);
    // mayBeMissing excuses only absence. Something of the wrong kind at the path is still refused:
    // a file where a folder is wanted gives "a.txt is a file, not a folder".
    if (kind == wanted || (kind == Kind::Missing && mayBeMissing)) return {};
    if (kind == Kind::Missing) return fmt::format("no {0} {1}", Noun(wanted), Shown(value));
    return fmt::format("{0} is a {1}, not a {2}", value, Noun(kind), Noun(wanted));
}

// A validator from `problem`, which says what is wrong with a value, or returns nothing.
CLI::Validator Refusing(std::function<std::string(const std::string&)> problem) {
    // CLI11 lets a validator rewrite the value; `problem` takes it as const, so these checks leave
    // it as typed.
    return CLI::Validator([problem = std::move(problem)](std::string& value) { return problem(value); }, "");
}

}  // namespace

CLI::Validator NumberWhere(std::string rule, std::function<bool(double)> accept) {
    return Refusing([rule = std::move(rule), accept = std::move(accept)](const std::string& value) {
        double number = 0;
        // from_chars also reads "inf" and "nan", so they are dropped here and `accept` sees finite
        // numbers only.
        if (ParseExactly(value, number) && std::isfinite(number) && accept(number)) return std::string();
        return fmt::format("{0}, got {1}", rule, Shown(value));
    });
}

CLI::Validator WholeNumberFrom(std::string rule, long long min, long long max) {
    return Refusing([rule = std::move(rule), min, max](const std::string& value) {
        long long number = 0;
        if (ParseExactly(value, number) && number >= min && number <= max) return std::string();
        return fmt::format("{0}, got {1}", rule, Shown(value));
    });
}

CLI::Validator OneOf(std::vector<std::string> words) {
    return Refusing([words = std::move(words)](const std::string& value) {
        if (std::find(words.begin(), words.end(), value) != words.end()) return std::string();
        // The last word is split off to follow "or": a, b, c reads "a, b or c". `words` must hold
        // at least one word, or there is no last one to take.
        const std::vector<std::string> head(words.begin(), words.end() - 1);
        return fmt::format("must be one of {0} or {1}, got {2}", fmt::join(head, ", "), words.back(),
                           Shown(value));
    });
}

CLI::Validator NotEmpty(std::string what) {
    return Refusing([what = std::move(what)](const std::string& value) {
        if (!value.empty()) return std::string();
        return fmt::format("must name a {0}, got ''", what);
    });
}

CLI::Validator ExistingFolder() {
    return Refusing([](const std::string& value) { return PathProblem(value, Kind::Folder, false); });
}

CLI::Validator TouchTimelineFile() {
    return Refusing([](const std::string& value) {
        // The kind is checked first so that a folder or a missing path gets its own message
        // instead of a read error.
        if (std::string problem = PathProblem(value, Kind::File, false); !problem.empty()) return problem;
        std::ifstream in(value, std::ios::binary);
        if (!in) return fmt::format("cannot read {0}: {1}", value, std::strerror(errno));
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) return fmt::format("cannot read {0}: {1}", value, std::strerror(errno));
        try {
            // A timeline without a touch would replay nothing: most likely the wrong file.
            if (TouchTimeline::Parse(text.str(), value).steps().empty())
                return fmt::format("{0} holds no touch (only blank lines and comments)", value);
        } catch (const std::exception& e) {
            // The parser's message already names the file and line, so it is passed on unchanged;
            // returning it turns the exception into an ordinary refusal.
            return std::string(e.what());
        }
        return std::string();
    });
}

CLI::Validator FolderOrNothing() {
    return Refusing([](const std::string& value) {
        // An empty path would count as Missing, which PathProblem accepts here, so it has to be
        // refused first.
        if (value.empty()) return std::string("must name a folder, got ''");
        return PathProblem(value, Kind::Folder, true);
    });
}

CLI::Validator InExistingFolder() {
    return Refusing([](const std::string& value) {
        const std::filesystem::path path(value);
        // A path ending in a separator, such as "shots/", has no file name and is refused here
        // too.
        if (value.empty() || !path.has_filename())
            return fmt::format("must name a file, got {0}", Shown(value));
        // A bare name like "shot.png" has no parent path, so the current folder is the one
        // checked.
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        if (KindOf(folder) != Kind::Folder)
            return fmt::format("no folder {0} to write {1} in", folder.string(), value);
        return PathProblem(value, Kind::File, true);
    });
}

}  // namespace Game::App
