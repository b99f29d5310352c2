#include "board/IceCreamStep.h"

#include "board/MatchManager.h"

namespace m3
{

void IceCreamStep::Step_Play() { MatchMgr->SetStep(StepType::ConveyerBelt); }

} // namespace m3
