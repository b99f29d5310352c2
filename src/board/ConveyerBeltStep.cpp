/*
 * Runs the belts for one turn: Step_Play starts the moves, their callbacks lower m_MoveCnt, and
 * Step_Process stops the belts at zero and goes on to Chameleon, as Step_Play does when there are
 * no belts.
 */
#include "board/ConveyerBeltStep.h"

#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "obstacles/ConveyerBeltPanel.h"

namespace m3
{

void ConveyerBeltStep::Step_Play()
{
    auto& belts = MatchMgr->Ctx().ListConveyerBeltPanel;
    if (belts.empty())
    {
        MatchMgr->SetStep(StepType::Chameleon);
        return;
    }
    for (auto& ref : belts)
        if (ConveyerBeltPanel* belt = ref.Get()) belt->ConveyerBeltInItSetting();
    // Set in full before the first move, so an early callback cannot bring it to zero too soon.
    m_MoveCnt = static_cast<int>(belts.size());
    m_running = true;
    for (auto& ref : belts)
    {
        if (ConveyerBeltPanel* belt = ref.Get())
            belt->ConveyerBeltMove([this] { --m_MoveCnt; });
        else
            --m_MoveCnt; // a belt gone from the board moves nothing
    }
}

void ConveyerBeltStep::Step_Process()
{
    if (!m_running || m_MoveCnt > 0) return;
    m_running = false;
    for (auto& ref : MatchMgr->Ctx().ListConveyerBeltPanel)
        if (ConveyerBeltPanel* belt = ref.Get()) belt->ConveyerBeltStop();
    MatchMgr->SetStep(StepType::Chameleon);
}

} // namespace m3
