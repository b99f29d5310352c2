#pragma once
#include <cstddef>

namespace eng {

// Recycles small blocks by size class, for what the game makes and drops all the time (routine frames, tween
// nodes): after the first uses a steady frame allocates nothing. Main thread only; blocks are kept for the run.
// Under AddressSanitizer it passes every call straight to the heap, so use-after-free stays visible.
class BlockPool
{
public:
    [[nodiscard]] static void* Allocate(std::size_t bytes);
    static void Free(void* block, std::size_t bytes) noexcept;   // bytes as given to Allocate
};

} // namespace eng
