#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Event parameters in the order they were added: the back end keys on the names, and the event log
// keeps the order so two runs can be compared line by line.
using AttributionEventValues = nlohmann::ordered_map<std::string, std::string>;
// The social-network service takes values of any JSON kind; the game only ever sends strings.
using SocialEventValues = nlohmann::ordered_map<std::string, nlohmann::ordered_json>;

// The attribution-analytics service. Main thread only; the service owns delivery (batching, retries,
// consent), the game only calls these.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    // `devKey` is a secret of the studio's analytics account: implementations hand it to the service
    // and never log or write it.
    virtual void InitSDK(std::string_view devKey, std::string_view appId) = 0;
    virtual void StartSDK() = 0;
    virtual void SendEvent(std::string_view eventName, const AttributionEventValues& eventValues) = 0;
};

// The social-network analytics service. Main thread only.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    virtual void Init() = 0;
    // `valueToSum` is the optional numeric value of the event (absent: none).
    virtual void LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum,
                             const SocialEventValues& parameters) = 0;
};

}  // namespace rt
