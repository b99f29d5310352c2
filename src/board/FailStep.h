#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The stage is lost: the fail state opens the continue offer.
class FailStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
