#pragma once

#include <memory>

#include "platform/analytics/analytics_sdk.h"

namespace rt {

// The two analytics services the game reports to. By default both are the shipped sinks that append
// one JSON line per event to <data folder>/analytics.jsonl (JsonLinesAnalyticsLog); tests and tools
// install others. Analytics can be switched off for the run (--no-analytics) or by the environment
// (DO_NOT_TRACK=1, read at every event): then the services are still there but record nothing.
// Class-wide; main thread only.
class AnalyticsServices {
public:
    AnalyticsServices() = delete;

    static AttributionSdk& Attribution();
    static SocialSdk& Social();
    // Null puts the shipped sink back.
    static void SetAttribution(std::unique_ptr<AttributionSdk> sdk);
    static void SetSocial(std::unique_ptr<SocialSdk> sdk);

    // False after SetEnabled(false) (the --no-analytics option) or while DO_NOT_TRACK is "1".
    static bool Enabled();
    static void SetEnabled(bool enabled);

private:
    friend void ResetAnalyticsForTests();
};

// Test-only: the shipped sinks again, analytics enabled, no compute shaders. Test fixtures call it between
// tests; the game never does.
void ResetAnalyticsForTests();

}  // namespace rt
