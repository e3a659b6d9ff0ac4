#pragma once

// The growth check of the benchmarks that time three sizes: the medians of interleaved runs and
// the time per unit of the two steps between the sizes. Header only, for benchmarks that do not
// link the support library.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Prints the medians (ms) of the runs at each size, the time per unit (us) from the first size
/// to the second and from the second to the third, and their ratio.
inline void printMarginal(const char *what, const std::vector<double> (&runs)[3],
                          const int (&sizes)[3], const char *unit)
{
    double ms[3];
    for (int i = 0; i < 3; ++i)
        ms[i] = median(runs[i]);
    const double first = (ms[1] - ms[0]) / (sizes[1] - sizes[0]) * 1000.0;
    const double second = (ms[2] - ms[1]) / (sizes[2] - sizes[1]) * 1000.0;
    std::printf("%-8s %8.3f ms %8.3f ms %8.3f ms | per %s %d-%d %.2f us, %d-%d %.2f us, "
                "ratio %.2f\n",
                what, ms[0], ms[1], ms[2], unit, sizes[0], sizes[1], first, sizes[1], sizes[2],
                second, second / first);
}

} // namespace bench
