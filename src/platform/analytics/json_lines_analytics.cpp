#include "platform/analytics/json_lines_analytics.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/analytics/analytics_services.h"
#include "platform/app_facts/application.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/time.h"

namespace rt {

namespace {

// Appends `line` (with its line break) to `file` in one write, first moving a file that the line
// would take past the size limit aside. Returns what went wrong, or nothing.
std::string AppendWholeLine(const std::filesystem::path& file, std::string_view line) {
    struct stat before {};
    if (::stat(file.c_str(), &before) == 0 && before.st_size > 0 &&
        static_cast<std::uintmax_t>(before.st_size) + line.size() > JsonLinesAnalyticsLog::MaxFileBytes) {
        const std::filesystem::path previous = file.parent_path() / JsonLinesAnalyticsLog::PreviousFileName;
        // A failed rotation still lets the line through: a long log beats a lost event.
        if (std::rename(file.c_str(), previous.c_str()) != 0)
            EngineLog().error("cannot move the analytics log {0} to {1}: {2}", file.string(),
                              previous.string(), std::strerror(errno));
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    struct stat opened {};
    const off_t start = ::fstat(fd, &opened) == 0 ? opened.st_size : -1;
    ssize_t written = -1;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    std::string problem;
    if (written != static_cast<ssize_t>(line.size())) {
        problem = written < 0 ? std::strerror(errno) : "the disk took only part of the line";
        // Half a line would spoil the next one too: take it back.
        if (written > 0 && start >= 0 && ::ftruncate(fd, start) != 0)
            problem += fmt::format("; cannot take it back: {0}", std::strerror(errno));
    }
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    return problem;
}

}  // namespace

std::filesystem::path JsonLinesAnalyticsLog::FilePath() {
    return Application::persistentDataPath() / FileName;
}

std::string JsonLinesAnalyticsLog::FormatLine(double t, std::string_view sdk, std::string_view eventName,
                                              const nlohmann::ordered_json& params,
                                              std::optional<float> valueToSum) {
    nlohmann::ordered_json line;
    line["t"] = t;
    line["sdk"] = sdk;
    line["event"] = eventName;
    line["params"] = params;
    if (valueToSum.has_value()) line["valueToSum"] = *valueToSum;
    // Text the game built is UTF-8 already; a broken byte must not lose the whole event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsLog::Append(std::string_view sdk, std::string_view eventName,
                                   const nlohmann::ordered_json& params, std::optional<float> valueToSum) {
    if (!AnalyticsServices::Enabled()) return;
    const std::string line = FormatLine(Time::unscaledTime(), sdk, eventName, params, valueToSum) + '\n';
    const std::filesystem::path file = FilePath();
    // Delivery is the service's business: a lost line must not stop the game that reported it.
    if (const std::string problem = AppendWholeLine(file, line); !problem.empty())
        EngineLog().error("cannot write the analytics log {0}: {1}", file.string(), problem);
}

void JsonLinesAttributionSdk::InitSDK(std::string_view /*devKey*/, std::string_view /*appId*/) {
    // Nothing to connect to: the log stands in for the service, and the key must not reach it.
}

void JsonLinesAttributionSdk::StartSDK() {}

void JsonLinesAttributionSdk::SendEvent(std::string_view eventName,
                                        const AttributionEventValues& eventValues) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : eventValues) params[key] = value;
    JsonLinesAnalyticsLog::Append("attribution", eventName, params);
}

void JsonLinesSocialSdk::Init() {}

void JsonLinesSocialSdk::LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum,
                                     const SocialEventValues& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    JsonLinesAnalyticsLog::Append("social", logEvent, params, valueToSum);
}

}  // namespace rt
