#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The chameleon step: chameleons recolour; until its rules come in, it goes on.
class ChameleonStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
