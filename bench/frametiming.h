#pragma once

// Timing of single steps of a game loop for the benchmarks: the wall time and
// the thread's own processor time of each step (on a busy machine the first
// also holds the time the step waited for a processor), reported as the
// median, p90 and longest step.
#include "threadcpu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace tpx::bench {

struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
};

inline double threadCpuMs()
{
    return threadCpuMicros() / 1e3;
}

// Runs the step once and returns its wall time in milliseconds.
template <class Step> double timed(Samples &samples, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    step();
    samples.cpu.push_back(threadCpuMs() - cpuStart);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    samples.wall.push_back(ms);
    return ms;
}

inline void report(benchmark::State &state, Samples &samples)
{
    if (samples.wall.empty())
        return;
    for (auto *list : {&samples.wall, &samples.cpu})
        std::sort(list->begin(), list->end());
    const std::size_t n = samples.wall.size();
    state.counters["median_ms"] = samples.wall[n / 2];
    state.counters["p90_ms"] = samples.wall[n * 9 / 10];
    state.counters["max_ms"] = samples.wall.back();
    state.counters["cpu_median_ms"] = samples.cpu[n / 2];
    state.counters["cpu_p90_ms"] = samples.cpu[n * 9 / 10];
    state.counters["cpu_max_ms"] = samples.cpu.back();
}

} // namespace tpx::bench
