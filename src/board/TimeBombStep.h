#pragma once
#include "board/BaseStep.h"

namespace m3
{

class Board;

// The time-bomb step: after a spent move, the first bomb (index order) at 0 or below marks the stage as lost to
// the time bomb; the mission step then fails it.
class TimeBombStep final : public BaseStep
{
public:
    Board* board = nullptr; // scratch: the cell looked at

    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
