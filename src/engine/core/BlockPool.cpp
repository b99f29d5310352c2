/*
 * Rounds each request up to a multiple of 64 bytes and serves it from that size class's free list,
 * with the heap behind it when the list is empty or the size is not pooled.
 */
#include "engine/core/BlockPool.h"

#include <array>
#include <new>

namespace eng
{
namespace
{

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32; // blocks up to 2 KiB are pooled; larger ones go to the heap

struct FreeBlock
{
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists()
{
    static std::array<FreeBlock*, kClasses> lists{};
    return lists;
}

std::array<std::size_t, kClasses>& MadeCounts()
{
    static std::array<std::size_t, kClasses> made{};
    return made;
}

// 100 bytes give (100 + 63) / 64 = 2, a 128-byte block kept at index 1.
std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule; } // 1..; 0 for 0 bytes

} // namespace

void* BlockPool::Allocate(std::size_t bytes)
{
    const std::size_t c = ClassOf(bytes);
    if (!kPooling || c == 0 || c > kClasses) return ::operator new(bytes);
    FreeBlock*& head = FreeLists()[c - 1];
    if (head)
    {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    ++MadeCounts()[c - 1];
    // Takes the full class size, not just the bytes asked for, because the block may later serve
    // any request of its class.
    return ::operator new(c* kGranule);
}

void BlockPool::Reserve(std::size_t bytes, std::size_t count)
{
    const std::size_t c = ClassOf(bytes);
    if (!kPooling || c == 0 || c > kClasses) return;
    FreeBlock*& head = FreeLists()[c - 1];
    // The loop advances the stored count itself: with 3 made and a count of 5 it adds two, and a
    // repeat adds none.
    for (std::size_t& made = MadeCounts()[c - 1]; made < count; ++made)
        head = new (::operator new(c* kGranule)) FreeBlock{head};
}

std::size_t BlockPool::Made(std::size_t bytes)
{
    const std::size_t c = ClassOf(bytes);
    return !kPooling || c == 0 || c > kClasses ? 0 : MadeCounts()[c - 1];
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    const std::size_t c = ClassOf(bytes);
    if (!kPooling || c == 0 || c > kClasses)
    {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = FreeLists()[c - 1];
    // The link overwrites the block's first bytes; the last block freed is the first reused.
    head = new (block) FreeBlock{head};
}

} // namespace eng
