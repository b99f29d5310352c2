#pragma once
#include "board/BaseStep.h"

namespace m3
{

// Waits for the player: checks that a move exists, shows the first focus and the gravity arrows, and offers a
// hint after 3 s of idling.
class WaitStep final : public BaseStep
{
public:
    static constexpr float kHintSeconds = 3.0f;
    static constexpr float kGravitySeconds = 8.0f;

    bool focuscheck = true;
    float GravityShowTime = 0.0f;

    using BaseStep::BaseStep;
    void Step_Init() override;
    void Step_Play() override;
    void Step_Process() override;
};

} // namespace m3
