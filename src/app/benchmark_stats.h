#pragma once

#include <cstdint>
#include <span>

namespace Game::App {

// The nearest-rank percentile of `sorted` (ascending): the smallest sample with at least `percent`
// per cent of the samples at or below it. It is always one of the samples, and a higher percent never
// gives a smaller one. Throws std::invalid_argument when there are no samples or `percent` is not in
// (0, 100].
double Percentile(std::span<const double> sorted, double percent);

// The process's peak resident set size so far (KiB), as the kernel keeps it.
std::int64_t PeakResidentKiB();

// CPU time the process has used so far (s), user and system, every thread (a software renderer's
// included). On a shared machine it tells work apart from waiting for a core.
double ProcessCpuSeconds();

}  // namespace Game::App
