#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The belt step: belts carry their pieces; until its rules come in, it goes on.
class ConveyerBeltStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
