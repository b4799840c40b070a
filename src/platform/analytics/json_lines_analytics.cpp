#include "platform/analytics/json_lines_analytics.h"

#include <fstream>

#include "platform/analytics/analytics_services.h"
#include "platform/app_facts/application.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/time.h"

namespace rt {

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
    const std::string line = FormatLine(Time::unscaledTime(), sdk, eventName, params, valueToSum);
    const std::filesystem::path file = FilePath();
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    // Delivery is the service's business: a lost line must not stop the game that reported it.
    if (!out) EngineLog().error("cannot write the analytics log {0}", file.string());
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
