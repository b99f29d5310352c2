/*
 * Ends the match as lost by setting its state to GameFail.
 */
#include "board/FailStep.h"

#include "board/MatchManager.h"

namespace m3
{

void FailStep::Step_Play() { MatchMgr->SetMatchState(MatchState::GameFail); }

} // namespace m3
