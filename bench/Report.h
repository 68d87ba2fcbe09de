#pragma once

// How the benches report: each figure beside its target, a miss said plainly and how far off.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bench {

// The value below which the fraction `p` of the values lie (p = 1: the largest).
inline double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p * double(values.size())) - 1;
    return values[std::min(values.size() - 1, size_t(std::max(0.0, rank)))];
}

// Prints one figure beside its upper bound; false on a miss, with how far it is off.
inline bool check(const char* what, double value, double target, const char* unit,
                  double scale = 1) {
    const bool met = value <= target;
    std::printf("%-44s %9.3f %-3s target <= %8.3f %-3s %s", what, value * scale, unit,
                target * scale, unit, met ? "ok" : "MISSED");
    if (!met)
        std::printf(" by %.3f %s (%.0f%% over)", (value - target) * scale, unit,
                    100.0 * (value / target - 1.0));
    std::printf("\n");
    std::fflush(stdout);
    return met;
}

} // namespace bench
