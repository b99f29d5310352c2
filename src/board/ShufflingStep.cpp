/*
 * Playing this step only sets the match state to Shuffling.
 */
#include "board/ShufflingStep.h"

#include "board/MatchManager.h"

namespace m3
{

void ShufflingStep::Step_Play() { MatchMgr->SetMatchState(MatchState::Shuffling); }

} // namespace m3
