#pragma once
#include <cstdint>
#include <vector>

namespace eng
{

class DrawList;

// Command indices in drawing order: z descending (far first), then submission order. A NaN z counts as 0.
[[nodiscard]] std::vector<std::uint32_t> DrawOrder(const DrawList& list);
// Same, reusing the caller's buffer (the renderers call it every frame).
void DrawOrder(const DrawList& list, std::vector<std::uint32_t>& out);

// True when every index of the command refers to one of its own vertices and its ranges lie inside the list.
[[nodiscard]] bool IsCommandValid(const DrawList& list, std::uint32_t commandIndex);

} // namespace eng
