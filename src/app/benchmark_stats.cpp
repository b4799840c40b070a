/*
 * Turns sorted samples into percentiles and reads the process's memory and CPU use from getrusage.
 */
#include "app/benchmark_stats.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Game::App {

double Percentile(std::span<const double> sorted, double percent) {
    if (sorted.empty()) throw std::invalid_argument("Percentile: no samples");
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(percent > 0 && percent <= 100))
        throw std::invalid_argument(fmt::format("Percentile: {0} is not a percent in (0, 100]", percent));
    // Rank 1..n; the small allowance keeps 95 % of 20 samples at rank 19 despite rounding.
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(sorted.size()) - 1e-9);
    // Ranks start at 1 and indexes at 0: the 50th percentile of 4 samples has rank 2, index 1. The
    // lower bound catches a percent so tiny that the allowance pulls the rank to 0.
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::int64_t PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace Game::App
