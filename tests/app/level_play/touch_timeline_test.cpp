/*
 * Checks the scripted finger input: text is parsed into timed down and up steps, which are then
 * handed out as the game clock passes them. Parsing enforces the order that playback relies on:
 * times do not go backwards, and downs and ups alternate starting with a down. Errors are
 * runtime_error exceptions whose full text is compared, so rewording a message means changing the
 * table here too. TakeDue moves the timeline forward, so the order of its calls matters.
 */
#include "app/level_play/touch_timeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Game::App {
namespace {

TEST(TouchTimelineTest, ReadsStepsSkippingCommentsAndBlankLines) {
    // The text mixes a whole-line comment, a blank line, leading spaces, a trailing comment, a
    // CRLF ending and a tab, yet has to give just three steps.
    const TouchTimeline timeline = TouchTimeline::Parse(
        "# hold to the first crossing\n"
        "down 0\n"
        "\n"
        "  up 4.25   # brake\r\n"
        "down\t6\n",
        "hold.txt");
    ASSERT_EQ(timeline.steps().size(), 3u);
    EXPECT_TRUE(timeline.steps()[0].down);
    EXPECT_DOUBLE_EQ(timeline.steps()[0].time, 0.0);
    EXPECT_FALSE(timeline.steps()[1].down);
    EXPECT_DOUBLE_EQ(timeline.steps()[1].time, 4.25);
    EXPECT_TRUE(timeline.steps()[2].down);
    EXPECT_DOUBLE_EQ(timeline.steps()[2].time, 6.0);
    for (const TouchStep& step : timeline.steps()) EXPECT_FALSE(step.position.has_value());
}

// A line may say where the finger is, in window pixels; lines without one keep to the centre.
TEST(TouchTimelineTest, StepsCarryWindowPixelPositionsWhenGiven) {
    // Runs of spaces and tabs count as one separator, and both times and pixels may have
    // fractions.
    const TouchTimeline timeline = TouchTimeline::Parse("down 0.5 270 90.5\nup\t2   12 900  # release low\ndown 3\n", "tap.txt");
    ASSERT_EQ(timeline.steps().size(), 3u);
    ASSERT_TRUE(timeline.steps()[0].position.has_value());
    EXPECT_DOUBLE_EQ(timeline.steps()[0].time, 0.5);
    EXPECT_FLOAT_EQ(timeline.steps()[0].position->x, 270);
    EXPECT_FLOAT_EQ(timeline.steps()[0].position->y, 90.5f);
    ASSERT_TRUE(timeline.steps()[1].position.has_value());
    EXPECT_FALSE(timeline.steps()[1].down);
    EXPECT_FLOAT_EQ(timeline.steps()[1].position->x, 12);
    EXPECT_FLOAT_EQ(timeline.steps()[1].position->y, 900);
    EXPECT_FALSE(timeline.steps()[2].position.has_value());
}

TEST(TouchTimelineTest, BadLinesFailNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"down 0\nhold 3\n", "t.txt:2: expected 'down T [X Y]' or 'up T [X Y]', found 'hold 3'"},
        {"down 0 270\n", "t.txt:1: expected 'down T [X Y]' or 'up T [X Y]', found 'down 0 270'"},
        {"down 0 1 2 3\n", "t.txt:1: expected 'down T [X Y]' or 'up T [X Y]', found 'down 0 1 2 3'"},
        {"down 0 270 4x\n", "t.txt:1: '4x' is not a window pixel position"},
        {"down 0\nup 1 -5 480\n", "t.txt:2: '-5' is not a window pixel position"},
        {"down\n", "t.txt:1: '' is not a time in seconds"},
        {"down 1s\n", "t.txt:1: '1s' is not a time in seconds"},
        {"down -1\n", "t.txt:1: '-1' is not a time in seconds"},
        {"down 2\nup 1\n", "t.txt:2: time 1 is before the previous event's 2"},
        {"# start\nup 1\n", "t.txt:2: 'up' without a 'down' before it"},
        {"down 1\ndown 2\n", "t.txt:2: 'down' while the finger is already down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TouchTimeline::Parse(c.text, "t.txt");
            // ADD_FAILURE records the miss without leaving the test, so the remaining cases still
            // run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(TouchTimelineTest, AMissingFileFailsNamingIt) {
    EXPECT_THROW(
        {
            try {
                TouchTimeline::Load("/nonexistent/timeline.txt");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/timeline.txt: cannot read");
                // Rethrown so that EXPECT_THROW, which wraps the block, sees the exception; the
                // inner catch is there only to compare the message.
                throw;
            }
        },
        std::runtime_error);
}

// Steps due before the game takes input all come out at the first call; later ones when due, once.
TEST(TouchTimelineTest, StepsComeOutOnceWhenDueAndLateOnesAtTheFirstCall) {
    // The calls below share this timeline, and each starts where the last one stopped.
    TouchTimeline timeline = TouchTimeline::Parse("down 0\nup 0.5\ndown 2\nup 3\n", "t.txt");
    std::vector<double> taken;
    auto take = [&](const TouchStep& step) { taken.push_back(step.time); };
    timeline.TakeDue(1.0, take);  // the first frame that takes input
    EXPECT_EQ(taken, (std::vector<double>{0.0, 0.5}));
    // The next step is due at 2, so a call at 1.5 hands out nothing.
    timeline.TakeDue(1.5, take);
    EXPECT_EQ(taken.size(), 2u);
    // A step is due when its time equals the clock. The second call at the same time must add
    // nothing, or the finger would go down twice.
    timeline.TakeDue(2.0, take);
    timeline.TakeDue(2.0, take);
    EXPECT_EQ(taken, (std::vector<double>{0.0, 0.5, 2.0}));
    EXPECT_FALSE(timeline.finished());
    // The clock may jump well past the last step; it is still delivered, and only then is the
    // timeline finished.
    timeline.TakeDue(10.0, take);
    EXPECT_EQ(taken.back(), 3.0);
    EXPECT_TRUE(timeline.finished());
}

}  // namespace
}  // namespace Game::App
