/*
 * Runs a table of click sequences and checks the unscaled times at which the invoker fires. For
 * each case the test steps the clock to a click time, dispatches the click, and lets a listener
 * record the current time.
 */
#include "ui/widgets/multi_click_invoker.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_world.h"

namespace {

struct ClickRun {
    const char* name;
    int validClickTimes;
    // Must ascend, since the clock only moves forward.
    std::vector<double> clickTimes;  // unscaled seconds
    std::vector<double> firesAt;
};

class MultiClickInvokerTest : public test::TestWorld, public ::testing::WithParamInterface<ClickRun> {};

TEST_P(MultiClickInvokerTest, FiresOnlyAtTheEndOfAQuickRun) {
    const ClickRun& run = GetParam();
    auto* invoker = Spawn("Secret")->AddComponent<Game::MultiClickInvoker>();
    invoker->validClickTimes = run.validClickTimes;
    std::vector<double> fired;
    invoker->OnClick().AddListener([&fired] { fired.push_back(rt::Time::unscaledTime()); });
    rt::PointerEventData data;
    constexpr double kDelta = 0.1;
    // The half step of slack keeps rounding from adding a frame: for 1.5 the loop stops near 1.5,
    // not 1.6.
    for (double t : run.clickTimes) {
        while (rt::Time::unscaledTime() < t - kDelta / 2) Step(1, kDelta);
        // Through the hierarchy dispatch, as the event system sends clicks.
        rt::ExecuteHierarchy(rt::EventTriggerType::PointerClick, invoker->gameObject(), &data);
    }
    // Must stop the test on a mismatch, because the loop below indexes both vectors.
    ASSERT_EQ(fired.size(), run.firesAt.size());
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i], run.firesAt[i], 1e-3);
}

// In the three-click case, firing at 1.4 restarts the count, so 1.6, 1.8 and 2.0 form the next
// run.
INSTANTIATE_TEST_SUITE_P(
    Runs, MultiClickInvokerTest,
    ::testing::Values(ClickRun{"TwoQuickClicks", 2, {1.0, 1.5}, {1.5}},
                      ClickRun{"LateClickFromTheStart", 2, {0.0, 1.5, 2.0, 2.4}, {2.4}},
                      // The late click at 2.5 ends the run, the one at 3.0 starts the next.
                      ClickRun{"LateClickResetsThenStartsOver", 2, {1.0, 2.5, 3.0, 3.4}, {3.4}},
                      ClickRun{"ThreeClicksFireOnceAndRestart", 3, {1.0, 1.2, 1.4, 1.6, 1.8, 2.0}, {1.4, 2.0}},
                      ClickRun{"OneClickRunNeverFires", 1, {1.0, 1.1, 1.2}, {}}),
    [](const ::testing::TestParamInfo<ClickRun>& info) { return std::string(info.param.name); });

}  // namespace
