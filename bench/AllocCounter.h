#pragma once
#include <cstdint>

// Counts every global operator new in the benchmark process, so a benchmark can report allocations per frame.
namespace bench
{
[[nodiscard]] std::uint64_t Allocations();
}
