#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The time-bomb step: after a spent move, a bomb at zero fails the stage; until its rules come in, it goes on.
class TimeBombStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
