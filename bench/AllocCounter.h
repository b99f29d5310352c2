#pragma once
#include <cstdint>

// Counts every global operator new in the benchmark process, so a benchmark can report allocations per frame.
//
// With M3_ALLOC_TRACE=FILE in the environment, the allocations made while tracing is on (a benchmark's measured
// frames) are also grouped by call stack and written to FILE at exit, most frequent first, one stack per block as
// "module+offset" lines; `addr2line -Cfipe MODULE OFFSET...` names them.
namespace bench
{
[[nodiscard]] std::uint64_t Allocations();

// Turns the stack recording on or off (a no-op unless M3_ALLOC_TRACE is set).
void TraceAllocations(bool on);
} // namespace bench
