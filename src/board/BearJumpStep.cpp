#include "board/BearJumpStep.h"

#include "board/MatchManager.h"

namespace m3
{

void BearJumpStep::Step_Play() { MatchMgr->SetStep(StepType::BearSpawn); }

} // namespace m3
