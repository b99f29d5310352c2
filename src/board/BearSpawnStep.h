#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The bear spawn step: jelly bears appear; until its rules come in, it goes on to Mission.
class BearSpawnStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
