#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The belt step: every belt lifts its piece, then all move one cell together; the step ends when every move
// has completed.
class ConveyerBeltStep final : public BaseStep
{
public:
    int m_MoveCnt = 0; // belt moves still running

    using BaseStep::BaseStep;
    void Step_Play() override;
    void Step_Process() override;

private:
    bool m_running = false; // this turn's moves were started and the next step is not chosen yet
};

} // namespace m3
