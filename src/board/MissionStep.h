#pragma once
#include "board/BaseStep.h"

namespace m3
{

// Decides the turn's outcome: more matching, clear, fail or wait.
class MissionStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
