#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The bear step: jelly bears climb; until its rules come in, it goes on.
class BearJumpStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
