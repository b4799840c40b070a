#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics/analytics_sdk.h"

namespace Game {

// Assembles one analytics event and sends it to both services: StartWrite(name), AddParameter per
// parameter, FlushEvent(). Every event starts with the same five parameters describing the player
// and the device (TotalLoginTimes, TotalGameLength, Version, GameVariantName, DeviceID), read from
// GameDataSystem, which must be registered. Main thread only; nothing is queued.
class EventWriter {
public:
    // The platform's unique device identifier.
    static const std::string& DeviceUniqueIdentifier();

    // Both maps reset to the default parameters; then the event's name is set. Throws
    // GameLogicException "ReportEventSystem 需要 GameDataSystem" without a GameDataSystem.
    void StartWrite(std::string_view eventName);
    // Clear the respective map and add the default parameters (same error without GameDataSystem).
    void SetDefaultAttributionEventValue();
    void SetDefaultAnalyticsEventValue();
    // Adds the pair to both maps; a key already present throws std::invalid_argument.
    void AddParameter(const std::string& key, const std::string& value);
    // Sends the event to the attribution service, then to the social service, and forgets its name;
    // the maps keep their contents until the next StartWrite. Throws std::logic_error
    // "无法发送事件,没有设置事件名称" when no event is being written.
    void FlushEvent();

    // The parameters of the event being written, or of the last one sent.
    const rt::AttributionEventValues& AttributionValues() const { return attributionValues; }
    const rt::SocialEventValues& AnalyticsValues() const { return analyticsValues; }
    // Absent between events.
    const std::optional<std::string>& CurrentEventName() const { return currentEventName; }

private:
    rt::AttributionEventValues attributionValues;
    rt::SocialEventValues analyticsValues;
    std::optional<std::string> currentEventName;
};

}  // namespace Game
