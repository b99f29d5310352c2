#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The magic-colour step: its cells recolour their pieces; until its rules come in, it goes on.
class MagicColorStep final : public BaseStep
{
public:
    using BaseStep::BaseStep;
    void Step_Play() override;
};

} // namespace m3
