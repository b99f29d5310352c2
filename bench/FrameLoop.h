#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"

namespace bench
{

// Runs one frame per benchmark iteration and reports the heap allocations per frame.
template <class StepFrame> void MeasureFrames(benchmark::State& state, StepFrame step)
{
    const std::uint64_t before = Allocations();
    std::uint64_t frames = 0;
    TraceAllocations(true);
    for (auto _ : state)
    {
        step();
        ++frames;
    }
    TraceAllocations(false);
    state.counters["allocs_per_frame"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(frames ? frames : 1);
}

} // namespace bench
