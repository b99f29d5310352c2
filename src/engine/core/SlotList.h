#pragma once
#include <cstdint>
#include <vector>

namespace eng
{

// A generation number never handed out before in this process (never 0). Every new use of a slot draws one, so a
// handle taken in one scene, runner or pool never resolves to a use of another, even at the same slot index; the
// count wraps only after 2^32 uses in one run.
[[nodiscard]] std::uint32_t UniqueGeneration();

// A slot index for a new entry: a freed one when there is one, else a new slot at the end. The slot's `gen` is
// set to a fresh UniqueGeneration().
template <class Slot>
[[nodiscard]] std::uint32_t AcquireSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeSlots)
{
    std::uint32_t index = 0;
    if (!freeSlots.empty())
    {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        slots.emplace_back();
        index = static_cast<std::uint32_t>(slots.size() - 1);
    }
    slots[index].gen = UniqueGeneration();
    return index;
}

// The generation after gen; 0 is never used, so a zero handle stays null.
[[nodiscard]] constexpr std::uint32_t NextGeneration(std::uint32_t gen) { return gen + 1 == 0 ? 1 : gen + 1; }

} // namespace eng
