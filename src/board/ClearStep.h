#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The goals are met: bonus time starts (its own turns come back here and change nothing).
class ClearStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
