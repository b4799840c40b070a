/*
 * Checks Percentile on sorted samples against the nearest-rank rule, where the answer is a sample
 * from the list and never a value between two, and checks that it throws on input without an
 * answer.
 */
#include "app/benchmark_stats.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// 1, 2, ..., n.
std::vector<double> Ramp(int n) {
    std::vector<double> samples;
    for (int i = 1; i <= n; ++i) samples.push_back(i);
    return samples;
}

TEST(BenchmarkStatsTest, PercentileIsTheNearestRankSample) {
    struct Case {
        std::vector<double> sorted;
        double percent;
        double expected;
    };
    // The rank is percent times count, rounded up. For four samples, 75 percent gives rank 3 and
    // the value 1, while 76 percent gives 3.04, so rank 4 and 100.
    const Case cases[] = {
        {{5}, 50, 5},
        {{5}, 100, 5},
        {Ramp(10), 10, 1},
        {Ramp(10), 50, 5},
        {Ramp(10), 95, 10},
        {Ramp(10), 100, 10},
        {Ramp(100), 1, 1},
        {Ramp(100), 7, 7},  // 7 / 100 * 100 is a little over 7 in doubles
        {Ramp(100), 50, 50},
        {Ramp(100), 99, 99},
        {Ramp(20), 95, 19},
        {Ramp(1000), 99.9, 999},
        {Ramp(3), 0.001, 1},
        {{1, 1, 1, 100}, 75, 1},
        {{1, 1, 1, 100}, 76, 100},
        {{0.25, 0.5, 40}, 99, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sorted.size() << " samples, p" << c.percent);
        EXPECT_EQ(Game::App::Percentile(c.sorted, c.percent), c.expected);
    }
}

TEST(BenchmarkStatsTest, PercentileRefusesNoSamplesAndPercentsOutsideZeroToHundred) {
    const std::vector<double> samples = Ramp(4);
    EXPECT_THROW(Game::App::Percentile({}, 50), std::invalid_argument);
    // Zero is refused although 100 is accepted, as rank 0 names no sample. NaN compares false with
    // both limits, so a check written as two simple out-of-range comparisons would let it through.
    for (double percent : {0.0, -1.0, 100.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(percent);
        EXPECT_THROW(Game::App::Percentile(samples, percent), std::invalid_argument);
    }
}

}  // namespace
