#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics/analytics_sdk.h"

namespace rt {

// The shipped analytics sinks: each event becomes one line of analytics.jsonl in the data folder,
//   {"t":12.5,"sdk":"attribution","event":"qrt_pub_progress_start","params":{"TotalLoginTimes":"1",...}}
// t = unscaled seconds since launch on the engine clock; params in the order they were added. The file
// is opened, appended and closed per event, so a crash loses nothing already reported; each line goes
// out in one write, and a write the disk cut short is taken back, so the file only ever holds whole
// lines. Once a line would take the file past MaxFileBytes, the file becomes PreviousFileName
// (replacing the one before) and a new one starts. Nothing is written while
// AnalyticsServices::Enabled() is false. Init and start calls write no line: the attribution
// developer key is a secret and appears nowhere.
class JsonLinesAnalyticsLog {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    static constexpr std::string_view PreviousFileName = "analytics-prev.jsonl";
    // Size past which the log starts over (bytes): some 20,000 events, many sessions of play.
    static constexpr std::uintmax_t MaxFileBytes = 4u << 20;

    // <data folder>/analytics.jsonl (rt::Application::persistentDataPath(), asked at every event).
    static std::filesystem::path FilePath();
    // The line written for one event, without the line break. `params` is a JSON object; a numeric
    // value, when given, follows it as "valueToSum".
    static std::string FormatLine(double t, std::string_view sdk, std::string_view eventName,
                                  const nlohmann::ordered_json& params,
                                  std::optional<float> valueToSum = std::nullopt);
    // Appends FormatLine(Time::unscaledTime(), ...) and a line break, if analytics is enabled. A file
    // that cannot be written is logged to the engine's log, naming it; the event is then lost.
    static void Append(std::string_view sdk, std::string_view eventName, const nlohmann::ordered_json& params,
                       std::optional<float> valueToSum = std::nullopt);
};

class JsonLinesAttributionSdk : public AttributionSdk {
public:
    void InitSDK(std::string_view devKey, std::string_view appId) override;
    void StartSDK() override;
    // Line with "sdk":"attribution".
    void SendEvent(std::string_view eventName, const AttributionEventValues& eventValues) override;
};

class JsonLinesSocialSdk : public SocialSdk {
public:
    void Init() override;
    // Line with "sdk":"social"; a numeric value, when given, follows params as "valueToSum".
    void LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum,
                     const SocialEventValues& parameters) override;
};

}  // namespace rt
