/*
 * Keeps the two analytics services and an on/off switch in one process-wide holder. The getters
 * return references into it, while the setters and the test reset destroy the service they
 * replace, so a reference must not be kept across those calls.
 */
#include "platform/analytics/analytics_services.h"

#include <cstdlib>
#include <cstring>

#include "platform/analytics/json_lines_analytics.h"
#include "platform/analytics/system_info.h"

namespace rt {

namespace {

struct Services {
    std::unique_ptr<AttributionSdk> attribution = std::make_unique<JsonLinesAttributionSdk>();
    std::unique_ptr<SocialSdk> social = std::make_unique<JsonLinesSocialSdk>();
    bool enabled = true;
};

Services& Current() {
    // Built on first use, with the JSON-lines sinks as defaults.
    static Services services;
    return services;
}

}  // namespace

AttributionSdk& AnalyticsServices::Attribution() {
    return *Current().attribution;
}

SocialSdk& AnalyticsServices::Social() {
    return *Current().social;
}

void AnalyticsServices::SetAttribution(std::unique_ptr<AttributionSdk> sdk) {
    // Null brings back the default sink, so the getters can dereference without a test.
    Current().attribution = sdk != nullptr ? std::move(sdk) : std::make_unique<JsonLinesAttributionSdk>();
}

void AnalyticsServices::SetSocial(std::unique_ptr<SocialSdk> sdk) {
    Current().social = sdk != nullptr ? std::move(sdk) : std::make_unique<JsonLinesSocialSdk>();
}

bool AnalyticsServices::Enabled() {
    if (!Current().enabled) return false;
    // Read at every event, so a tool can opt out of a run that is already going.
    const char* doNotTrack = std::getenv("DO_NOT_TRACK");
    // Only the exact value 1 opts out; unset, 0 or true does not. SetEnabled(true) cannot override
    // it.
    return doNotTrack == nullptr || std::strcmp(doNotTrack, "1") != 0;
}

void AnalyticsServices::SetEnabled(bool enabled) {
    Current().enabled = enabled;
}

void ResetAnalyticsForTests() {
    Current() = Services{};
}

}  // namespace rt
