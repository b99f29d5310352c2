#pragma once
#include <utility>
#include <vector>

#include "board/BaseStep.h"

namespace m3
{

class Board;
class Panel;

// The ice-cream step: unless a block was hit this turn, ice cream grows into a free plain-piece neighbour once
// the stage's number of turns has passed.
class IceCreamStep final : public BaseStep
{
public:
    int IceCream_Interval = 0;        // turns without growth, with blocks on the board
    int IceCreamCreator_Interval = 0; // turns without growth, with sources on the board

    using BaseStep::BaseStep;
    void Step_Init() override;
    void Step_Play() override;

    // A neighbour ice cream may grow into: burstable now, a plain piece, every layer removable, no belt.
    [[nodiscard]] static bool IsFree(const Board* cell);

private:
    void Grow();
    std::vector<std::pair<Board*, Panel*>> m_pairs; // (free neighbour, grower); keeps its room between turns
};

} // namespace m3
