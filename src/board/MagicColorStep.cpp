#include "board/MagicColorStep.h"

#include "board/MatchManager.h"

namespace m3
{

void MagicColorStep::Step_Play() { MatchMgr->SetStep(StepType::BearJump); }

} // namespace m3
