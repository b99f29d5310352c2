#pragma once
#include <optional>
#include <vector>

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

    using Faults = std::vector<StageLoadError>;

    // The first fault in cell order, naming the field, or nullopt for a stage the board can set up.
    [[nodiscard]] static std::optional<StageLoadError> Validate(const Stage& stage);
    // Every fault Validate would find, in the same order (its first is Validate's), so an author sees them all.
    [[nodiscard]] static Faults AllFaults(const Stage& stage);
    // What loads but cannot be played as designed, for the authoring tools (the game loads such stages): a warp
    // without its partner of the same number, or more than one entrance or exit with one number; a goal for an
    // obstacle, floor, exit or start the board does not hold at all, so the stage can never be cleared.
    [[nodiscard]] static Faults DesignFaults(const Stage& stage);
};

} // namespace m3
