#include "board/TimeBombStep.h"

#include "board/MatchManager.h"

namespace m3
{

void TimeBombStep::Step_Play()
{
    if (SpecialItmeStep_Before()) return;
    MatchMgr->SetStep(StepType::IceCream);
}

} // namespace m3
