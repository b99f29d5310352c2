#pragma once
#include <cstddef>

namespace eng
{

// Recycles small blocks by size class, for what the game makes and drops all the time (routine frames, tween
// nodes): after the first uses a steady frame allocates nothing. Main thread only; blocks are kept for the run.
// Under AddressSanitizer it passes every call straight to the heap, so use-after-free stays visible.
class BlockPool
{
public:
    [[nodiscard]] static void* Allocate(std::size_t bytes);
    static void Free(void* block, std::size_t bytes) noexcept; // bytes as given to Allocate
    // Makes blocks of this size until the pool has made `count` of them in all (in use or free): what a scene
    // holds at its peak is made while it loads, not in the frame that first reaches the peak.
    static void Reserve(std::size_t bytes, std::size_t count);
    [[nodiscard]] static std::size_t Made(std::size_t bytes); // blocks of this size made so far (0 when unpooled)
};

// A standard allocator over the block pool, for containers that are made and dropped all the time.
template <class T> struct PoolAllocator
{
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept // NOLINT: converting, as allocators are
    {
    }
    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U> friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept { return true; }
};

} // namespace eng
