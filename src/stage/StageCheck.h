#pragma once
#include <optional>

#include "stage/StageLoadError.h"

namespace m3
{

struct Stage;

// What the board indexes beyond the lengths the reader checks: fall directions, focus cells, and the cells that
// the multi-cell layers (steles, jewel trees, cakes) reach from their own cell.
class StageCheck
{
public:
    static constexpr int kMaxMoves = 200; // the most moves a stage may give (the longest shipped gives about 60)

    // The first fault in cell order, naming the field, or nullopt for a stage the board can set up.
    [[nodiscard]] static std::optional<StageLoadError> Validate(const Stage& stage);
};

} // namespace m3
