#include "board/ChameleonStep.h"

#include "board/MatchManager.h"

namespace m3
{

void ChameleonStep::Step_Play() { MatchMgr->SetStep(StepType::MagicColor); }

} // namespace m3
