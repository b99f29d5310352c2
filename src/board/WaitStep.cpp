/*
 * Runs the idle phase of a turn: Step_Init arms the timers, Step_Play sets up the focus, and
 * Step_Process counts time towards the hint and the gravity arrows.
 */
#include "board/WaitStep.h"

#include "board/IMatchUi.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"

namespace m3
{

void WaitStep::Step_Init()
{
    focuscheck = true;
    MatchMgr->HintTimeInit();
    GravityShowTime = 0.0f;
}

void WaitStep::Step_Play()
{
    // There is no return after SetStep, so the focus code below still runs when a shuffle is due.
    if (MatchMgr->ShufflingCheck()) MatchMgr->SetStep(StepType::Shuffling);
    // True only for the first play after Step_Init; later plays just restart both timers.
    if (focuscheck)
    {
        focuscheck = false;
        MatchMgr->FocusInit();
        MatchMgr->FocusShow();
        MatchMgr->HintInit();
        MatchMgr->ShowGravity();
    }
    else
    {
        MatchMgr->HintTimeInit();
        GravityShowTime = 0.0f;
    }
}

void WaitStep::Step_Process()
{
    const bool tutorial = MatchMgr->m_ui && MatchMgr->m_ui->IsTutorial();
    if (!MatchMgr->m_IsFocus && !MatchMgr->isSwitching && MatchMgr->m_TouchState == TouchState::Switching && !tutorial)
        MatchMgr->HintOffer(kHintSeconds);
    GravityShowTime += MatchMgr->GetScene().Time().dt;
    // The time keeps adding up while UseDefaultGravity is set, since only this branch and the
    // other two methods reset it.
    if (GravityShowTime > kGravitySeconds && !MatchMgr->Ctx().UseDefaultGravity)
    {
        GravityShowTime = 0.0f;
        MatchMgr->ShowGravity();
    }
}

} // namespace m3
