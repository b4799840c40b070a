#pragma once

#include <fmt/format.h>

#include <concepts>
#include <string>
#include <string_view>

namespace Game {

// A value logged through fmt rather than as text.
template <class T>
concept LoggedValue = !std::convertible_to<const T&, std::string_view>;

// The game's log. Lines go to the application framework's log while the application root exists
// (Framework::FrameworkActiviting()), else to the engine's log, at the same level. Anything fmt
// can format may be logged; strings are written as they stand.
class Log {
public:
    static void Info(std::string_view info);
    static void Error(std::string_view error);
    // "ADVERTISEMENT: " + info, at information level.
    static void LogAdvertisement(std::string_view info);
    // "打点" + eventName + ": " + info, at information level.
    static void LogEventReport(std::string_view eventName, std::string_view info);

    template <LoggedValue T>
    static void Info(const T& info) {
        Info(std::string_view(fmt::format("{0}", info)));
    }
    template <LoggedValue T>
    static void Error(const T& error) {
        Error(std::string_view(fmt::format("{0}", error)));
    }
};

}  // namespace Game
