/*
 * Acts only while the match is Playing: calls SetBonusTimeRandomColor, then switches to BonusTime.
 */
#include "board/ClearStep.h"

#include "board/MatchManager.h"

namespace m3
{

void ClearStep::Step_Play()
{
    if (MatchMgr->m_MatchState != MatchState::Playing) return;
    MatchMgr->SetBonusTimeRandomColor();
    MatchMgr->SetMatchState(MatchState::BonusTime);
}

} // namespace m3
