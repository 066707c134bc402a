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

// The times of a row's pairs in seconds: their sums and their ratios; the
// project's time is the iteration's.
class PairTimes {
public:
    void Add(benchmark::State& state, double project, double peer) {
        FProject += project;
        FPeer += peer;
        FRatios.Add(project, peer);
        state.SetIterationTime(project);
    }
    double ProjectSeconds() const { return FProject; }
    // The mean times in milliseconds under the names given, and the ratios
    // as "ratio".
    void Report(benchmark::State& state, const std::string& project, const std::string& peer) {
        const double n = double(state.iterations());
        state.counters[project] = FProject * 1000 / n;
        state.counters[peer] = FPeer * 1000 / n;
        FRatios.Report(state, "ratio");
    }

private:
    double FProject = 0;
    double FPeer = 0;
    PairRatios FRatios;
};
