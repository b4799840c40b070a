/*
 * Takes the event writer through its cycle of StartWrite, AddParameter and FlushEvent, and fixes
 * what happens when the cycle is broken. StartWrite names the event and fills two maps, one for
 * attribution and one for analytics; FlushEvent sends the event and drops the name but leaves the
 * maps readable. Each test creates the data system before it starts an event.
 */
#include "services/event_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/system_base.h"
#include "services/report_event_test_world.h"

namespace Game {
namespace {

using EventWriterTest = test::ReportEventWorld;

TEST_F(EventWriterTest, FlushingWithoutAnEventNameFails) {
    SystemBase::Create<GameDataSystem>();
    EventWriter writer;
    try {
        writer.FlushEvent();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "无法发送事件,没有设置事件名称");
    }

    // A flush forgets the name, so a second flush of the same event fails too.
    writer.StartWrite("qrt_pub_progress_start");
    writer.FlushEvent();
    EXPECT_FALSE(writer.CurrentEventName().has_value());
    EXPECT_THROW(writer.FlushEvent(), std::logic_error);
    // Still one event: the flush that threw sent nothing.
    EXPECT_EQ(attribution->events.size(), 1u);

    writer.StartWrite("");
    EXPECT_THROW(writer.FlushEvent(), std::logic_error);
    EXPECT_EQ(attribution->events.size(), 1u);
}

TEST_F(EventWriterTest, AParameterNamedTwiceFails) {
    SystemBase::Create<GameDataSystem>();
    EventWriter writer;
    writer.StartWrite("qrt_pri_progress_tap");
    // StartWrite has already put DeviceID in the map, so callers cannot replace it. After either
    // throw the first value stays, as the last two checks show.
    EXPECT_THROW(writer.AddParameter("DeviceID", "spoofed"), std::invalid_argument);
    writer.AddParameter("tap_time", "3");
    EXPECT_THROW(writer.AddParameter("tap_time", "4"), std::invalid_argument);
    EXPECT_EQ(writer.AttributionValues().at("DeviceID"), kDevice);
    EXPECT_EQ(writer.AttributionValues().at("tap_time"), "3");
}

TEST_F(EventWriterTest, TheMapsKeepTheLastEventUntilTheNextStart) {
    SystemBase::Create<GameDataSystem>();
    EventWriter writer;
    writer.StartWrite("qrt_pri_progress_tap");
    writer.AddParameter("tap_time", "3");
    writer.FlushEvent();
    // Five values come from StartWrite and tap_time is the sixth. The next StartWrite brings the
    // count back to 5, so no parameter carries over into another event.
    EXPECT_EQ(writer.AttributionValues().size(), 6u);
    EXPECT_EQ(writer.AnalyticsValues().size(), 6u);

    writer.StartWrite("qrt_pub_progress_start");
    EXPECT_EQ(writer.AttributionValues().size(), 5u);
    EXPECT_EQ(writer.AnalyticsValues().count("tap_time"), 0u);
}

}  // namespace
}  // namespace Game
