#pragma once

// The attribution and social-network analytics services, the shipped JSON-lines sinks and the
// recording ones for tests.
#include "platform/analytics/analytics_sdk.h"
#include "platform/analytics/analytics_services.h"
#include "platform/analytics/json_lines_analytics.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/analytics/system_info.h"
