#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/analytics_sdk.h"

namespace rt {

// Services that keep every call in memory, for tests and tools that check what the game reported.
// They honour AnalyticsServices::Enabled() like the shipped sinks: nothing is recorded while it is off.
class RecordingAttributionSdk : public AttributionSdk {
public:
    struct Event {
        std::string name;
        AttributionEventValues values;
    };

    void InitSDK(std::string_view devKey, std::string_view appId) override;
    void StartSDK() override { ++startCount; }
    void SendEvent(std::string_view eventName, const AttributionEventValues& eventValues) override;

    // The last InitSDK arguments (a test may check the key went to the service) and the call counts.
    std::string devKey;
    std::string appId;
    int initCount = 0;
    int startCount = 0;
    std::vector<Event> events;
};

class RecordingSocialSdk : public SocialSdk {
public:
    struct Event {
        std::string name;
        std::optional<float> valueToSum;
        SocialEventValues parameters;
    };

    void Init() override { ++initCount; }
    void LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum,
                     const SocialEventValues& parameters) override;

    int initCount = 0;
    std::vector<Event> events;
};

// A recording service of each kind, installed in AnalyticsServices in place of what was there. The
// pointers stay valid until the services are replaced or reset.
struct RecordingServices {
    RecordingAttributionSdk* attribution;
    RecordingSocialSdk* social;
};
RecordingServices InstallRecordingServices();

}  // namespace rt
