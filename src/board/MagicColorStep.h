#pragma once
#include "board/BaseStep.h"

namespace m3
{

// The magic-colour step: every magic-colour tile spins its coloured piece into a random other colour.
class MagicColorStep final : public BaseStep
{
public:
    int AnimCnt = 0; // changes still running

    using BaseStep::BaseStep;
    void Step_Play() override;
    void Step_Process() override;

private:
    bool m_running = false;
};

} // namespace m3
