#include "app/screenshot_capture.h"

#include <gtest/gtest.h>

namespace {

// The frame a screenshot keeps, counted from 1, when the clock adds `delta` each frame as the engine
// does (so rounding gathers as it would in a run).
int FrameKept(double at, double delta) {
    Game::App::ScreenshotCapture capture("unused.png", at);
    double clock = 0;
    for (int frame = 1; frame < 100000; ++frame) {
        if (capture.IsDue(clock + delta, delta)) return frame;
        clock += delta;
    }
    return -1;
}

TEST(ScreenshotCaptureTest, KeepsTheFrameEndingAtTheAskedSecond) {
    struct Case {
        double at;
        double delta;
        int frame;
    };
    const Case cases[] = {
        {0.5, 1.0 / 60.0, 30}, {0.0, 1.0 / 60.0, 1},  // nothing is drawn before the first frame
        {2.0, 1.0 / 30.0, 60}, {1.0, 0.3, 3},         // 0.9 is nearer to 1.0 than 1.2
        {1.0, 0.35, 3},                               // 0.7 is more than half a frame short
        {7.3, 0.1, 73},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameKept(c.at, c.delta), c.frame) << "at " << c.at << " delta " << c.delta;
    }
}

}  // namespace
