/*
 * Draws generation numbers from one atomic counter, stepping over 0 when the count wraps.
 */
#include "engine/core/SlotList.h"

#include <atomic>

namespace eng
{

std::uint32_t UniqueGeneration()
{
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t gen = 0;
    while (gen == 0)
        gen = last.fetch_add(1, std::memory_order_relaxed) + 1;
    return gen;
}

} // namespace eng
