// What every benchmark program measures with: a millisecond clock, the median of
// repeated runs, and the table line of a measure whose goal is a ratio to its reference.
#pragma once

#include "../framework/Platform.h"

#include <algorithm>
#include <cstdio>
#include <vector>

inline double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// name, figure, the reference measured in the same run, their ratio and the verdict on
// the goal, which the ratio must not exceed.
inline void ReportRatio(const char* name, double figure, const char* referenceName, double reference, double goal,
                        const char* unit = "ms") {
    const double ratio = reference > 0 ? figure / reference : 0;
    std::printf("%-32s %9.2f %s   %s %9.2f %s   ratio %5.2f   goal <= %.2f   %s\n", name, figure, unit, referenceName,
                reference, unit, ratio, goal, reference > 0 && ratio <= goal ? "met" : "NOT MET");
    std::fflush(stdout);
}
