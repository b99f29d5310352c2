#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The ice-cream step: ice cream spreads; until its rules come in, it goes on.
class IceCreamStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
