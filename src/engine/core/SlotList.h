#pragma once
#include <cstdint>
#include <vector>

namespace eng
{

// A slot index for a new entry: a freed one when there is one, else a new slot at the end.
template <class Slot>
[[nodiscard]] std::uint32_t AcquireSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeSlots)
{
    if (!freeSlots.empty())
    {
        const std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

// The generation after gen; 0 is never used, so a zero handle stays null.
[[nodiscard]] constexpr std::uint32_t NextGeneration(std::uint32_t gen) { return gen + 1 == 0 ? 1 : gen + 1; }

} // namespace eng
