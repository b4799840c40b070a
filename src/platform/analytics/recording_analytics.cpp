/*
 * Keeps analytics calls in memory: initialisation arguments and call counts go into public fields,
 * and events are appended in call order. An event is kept only if analytics is enabled at the
 * moment it is sent.
 */
#include "platform/analytics/recording_analytics.h"

#include <memory>
#include <utility>

#include "platform/analytics/analytics_services.h"

namespace rt {

void RecordingAttributionSdk::InitSDK(std::string_view key, std::string_view id) {
    devKey = key;
    appId = id;
    ++initCount;
}

void RecordingAttributionSdk::SendEvent(std::string_view eventName,
                                        const AttributionEventValues& eventValues) {
    if (AnalyticsServices::Enabled()) events.push_back({std::string(eventName), eventValues});
}

void RecordingSocialSdk::LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum,
                                     const SocialEventValues& parameters) {
    if (AnalyticsServices::Enabled()) events.push_back({std::string(logEvent), valueToSum, parameters});
}

RecordingServices InstallRecordingServices() {
    auto attribution = std::make_unique<RecordingAttributionSdk>();
    auto social = std::make_unique<RecordingSocialSdk>();
    // The raw pointers are taken before the moves below, which leave both unique_ptrs null;
    // AnalyticsServices then owns the objects.
    const RecordingServices services{attribution.get(), social.get()};
    AnalyticsServices::SetAttribution(std::move(attribution));
    AnalyticsServices::SetSocial(std::move(social));
    return services;
}

}  // namespace rt
