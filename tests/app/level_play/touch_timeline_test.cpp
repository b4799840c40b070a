#include "app/level_play/touch_timeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Game::App {
namespace {

TEST(TouchTimelineTest, ReadsStepsSkippingCommentsAndBlankLines) {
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
}

TEST(TouchTimelineTest, BadLinesFailNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"down 0\nhold 3\n", "t.txt:2: expected 'down T' or 'up T', found 'hold 3'"},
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
                throw;
            }
        },
        std::runtime_error);
}

// Steps due before the game takes input all come out at the first call; later ones when due, once.
TEST(TouchTimelineTest, StepsComeOutOnceWhenDueAndLateOnesAtTheFirstCall) {
    TouchTimeline timeline = TouchTimeline::Parse("down 0\nup 0.5\ndown 2\nup 3\n", "t.txt");
    std::vector<double> taken;
    auto take = [&](const TouchStep& step) { taken.push_back(step.time); };
    timeline.TakeDue(1.0, take);  // the first frame that takes input
    EXPECT_EQ(taken, (std::vector<double>{0.0, 0.5}));
    timeline.TakeDue(1.5, take);
    EXPECT_EQ(taken.size(), 2u);
    timeline.TakeDue(2.0, take);
    timeline.TakeDue(2.0, take);
    EXPECT_EQ(taken, (std::vector<double>{0.0, 0.5, 2.0}));
    EXPECT_FALSE(timeline.finished());
    timeline.TakeDue(10.0, take);
    EXPECT_EQ(taken.back(), 3.0);
    EXPECT_TRUE(timeline.finished());
}

}  // namespace
}  // namespace Game::App
