#pragma once
#include "board/BaseStep.h"

namespace m3
{

// No move is left: the shuffle runs.
class ShufflingStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
