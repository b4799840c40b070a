/*
 * Builds one event at a time and sends it to two services, each with its own value map. StartWrite
 * refills both maps with the common parameters and sets the name, AddParameter extends both, and
 * FlushEvent sends them and drops the name, so each event needs its own StartWrite.
 */
#include "services/event_writer.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/save/game_data_system.h"
#include "platform/analytics/analytics_services.h"
#include "platform/app_facts/application.h"
#include "services/report_event_system.h"
#include "services/report_parameter_name.h"

namespace Game {

namespace {

// The duplicate-key failure of the maps' add: an event that names a parameter twice is a bug.
template <class Map, class Value>
void AddNew(Map& map, const std::string& key, Value value) {
    // emplace leaves an existing entry untouched and reports false, so the first value survives a
    // duplicate.
    if (!map.emplace(key, std::move(value)).second) {
        throw std::invalid_argument(
            fmt::format("An item with the same key has already been added. Key: {0}", key));
    }
}

template <class Map>
void SetDefaultValues(Map& map) {
    // Without this, the previous event's defaults would make the AddNew calls below throw.
    map.clear();
    const GameDataSystem& data = ReportEventSystem::RequireGameData();
    AddNew(map, ReportParameterName::GameLaunchTimes, fmt::format("{0}", data.GameLaunchTimes()));
    AddNew(map, ReportParameterName::TotalGameSeconds,
           fmt::format("{0:.2f}", static_cast<double>(data.TotalGameTime())));
    AddNew(map, ReportParameterName::Version, std::string(rt::Application::version()));
    AddNew(map, ReportParameterName::GameVariantName, data.VariantName());
    AddNew(map, ReportParameterName::DeviceId, EventWriter::DeviceUniqueIdentifier());
}

}  // namespace

const std::string& EventWriter::DeviceUniqueIdentifier() {
    return rt::Application::deviceUniqueIdentifier();
}

void EventWriter::StartWrite(std::string_view eventName) {
    SetDefaultAttributionEventValue();
    SetDefaultAnalyticsEventValue();
    // Set last: if filling the defaults throws after a flush, the name is still unset and
    // FlushEvent refuses to send.
    currentEventName = std::string(eventName);
}

void EventWriter::SetDefaultAttributionEventValue() {
    SetDefaultValues(attributionValues);
}

void EventWriter::SetDefaultAnalyticsEventValue() {
    SetDefaultValues(analyticsValues);
}

void EventWriter::AddParameter(const std::string& key, const std::string& value) {
    // A key that repeats a default or an earlier parameter throws here, before the second map is
    // touched.
    AddNew(attributionValues, key, value);
    AddNew(analyticsValues, key, value);
}

void EventWriter::FlushEvent() {
    if (!currentEventName.has_value() || currentEventName->empty()) {
        throw std::logic_error("无法发送事件,没有设置事件名称");
    }
    rt::AnalyticsServices::Attribution().SendEvent(*currentEventName, attributionValues);
    rt::AnalyticsServices::Social().LogAppEvent(*currentEventName, std::nullopt, analyticsValues);
    // Only the name is reset; the values stay until the next StartWrite, which discards anything
    // added in between.
    currentEventName.reset();
}

}  // namespace Game
