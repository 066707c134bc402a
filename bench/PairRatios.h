#pragma once

// The ratios of a row's pairs (the project's time over its peer's, the two
// run in turn), given as counters: their least, median and greatest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

class PairRatios {
public:
    void Add(double job, double peer) { FValues.push_back(job / peer); }
    // The counters NAME_min, NAME_med and NAME_max; none without a pair.
    void Report(benchmark::State& state, const std::string& name) {
        if (FValues.empty())
            return;
        std::sort(FValues.begin(), FValues.end());
        const std::size_t n = FValues.size();
        state.counters[name + "_min"] = FValues.front();
        state.counters[name + "_med"] =
            n % 2 ? FValues[n / 2] : (FValues[n / 2 - 1] + FValues[n / 2]) / 2;
        state.counters[name + "_max"] = FValues.back();
    }

private:
    std::vector<double> FValues;
};
