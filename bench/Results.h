#pragma once
// The lines each benchmark prints for bench/run.sh's table.
#include <cstdio>
#include <string>

namespace orbelune::bench {

// RESULT, the measure, its value and its unit, separated by tabs.
inline void Result(const std::string& measure, double value, const char* unit) {
    std::printf("RESULT\t%s\t%.3f\t%s\n", measure.c_str(), value, unit);
}

}  // namespace orbelune::bench
