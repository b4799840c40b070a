#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics/analytics_sdk.h"

namespace rt {

// The shipped analytics sinks: each event becomes one line of analytics.jsonl in the data folder,
//   {"t":12.5,"sdk":"attribution","event":"qrt_pub_progress_start","params":{"TotalLoginTimes":"1",...}}
// t = unscaled seconds since launch on the engine clock; params in the order they were added. The file
// is opened, appended and closed per event, so a crash loses nothing already reported. Nothing is
// written while AnalyticsServices::Enabled() is false. Init and start calls write no line: the
// attribution developer key is a secret and appears nowhere.
class JsonLinesAnalyticsLog {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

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
