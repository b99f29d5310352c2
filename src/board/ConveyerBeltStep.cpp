#include "board/ConveyerBeltStep.h"

#include "board/MatchManager.h"

namespace m3
{

void ConveyerBeltStep::Step_Play() { MatchMgr->SetStep(StepType::Chameleon); }

} // namespace m3
