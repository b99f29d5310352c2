/*
 * Chooses the turn machine's next step by the first test that holds: a board still flagged for
 * matching, goals met, goals failed, otherwise waiting.
 */
#include "board/MissionStep.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"

namespace m3
{

void MissionStep::Step_Play()
{
    SetItemStep(false);
    for (const Board* b : MatchMgr->m_ListBoard)
        if (b->IsMatchingCheck)
        {
            MatchMgr->SetStep(StepType::Matching);
            return;
        }
    if (!MissionMgr)
    {
        MatchMgr->SetStep(StepType::Wait);
        return;
    }
    // Tested before failure, so a turn that satisfies both ends as a clear.
    if (MissionMgr->CheckMissionClear())
    {
        MatchMgr->SetStep(StepType::Clear);
        return;
    }
    if (MissionMgr->CheckMissionFail())
    {
        MatchManager* mm = MatchMgr;
        MissionMgr->MissionFailAnimation([mm] { mm->SetStep(StepType::Fail); });
        return;
    }
    MatchMgr->SetStep(StepType::Wait);
}

} // namespace m3
