#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng
{

// The axis-aligned bounds of a command's vertices, in its space; empty for a command without vertices.
[[nodiscard]] Rect CommandBounds(const DrawList& list, const DrawCommand& command);

// The masks that hide part of a masked command: same space, nearer than it (smaller z) and overlapping
// `bounds`. Their rectangles are appended to `out` after it is cleared; none for an unmasked command.
void CoveringMasks(const DrawList& list, const DrawCommand& command, const Rect& bounds, std::vector<Rect>& out);

// Cut lines kept by the caller between calls of VisibleParts, so that a steady frame allocates nothing.
struct VisiblePartsScratch
{
    std::vector<float> xs;
    std::vector<float> ys;
};

// `bounds` less every rectangle of `covers`, as disjoint rectangles appended to `out` after it is cleared (row by
// row, neighbours in a row merged). Empty when the covers hide it all; `bounds` itself when none overlaps it.
void VisibleParts(const Rect& bounds, std::span<const Rect> covers, std::vector<Rect>& out,
                  VisiblePartsScratch& scratch);

} // namespace eng
