/*
 * Opens the windows around a stage and falls back step by step when one cannot open. A continue
 * window that fails leads to the game-over window, and if that fails too, GameEnd is called. A
 * booked clear waits in m_booking until the result window is requested.
 */
#include "ui/windows/LevelFlowWindows.h"

#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "ui/windows/GameContinueWindow.h"
#include "ui/windows/GameOverWindow.h"
#include "ui/windows/GameResultWindow.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/MissionWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

bool LevelFlowWindows::OpenMissionWindow(const Stage& stage, std::function<void()> play)
{
    WindowManager* wm = WindowManager::instance();
    MissionWindow* w = wm ? wm->Open<MissionWindow>(WindowIds::mission_window, true) : nullptr;
    // On false, play has not been stored or run, so starting the stage is left to the caller.
    if (!w) return false;
    w->play = std::move(play);
    w->MissioninfoSetting(stage);
    return true;
}

void LevelFlowWindows::OpenGameResultWindow()
{
    ClearBooking booking;
    // The booking wins; the running match is read only when none was made, and with no match
    // either the default booking is shown.
    if (m_booking)
        booking = *m_booking;
    else if (const MatchManager* mm = LevelFlow::Match())
        booking = ClearBooking::Unbooked(
            {mm->m_StageIndex, mm->GameScore, mm->m_CSD.scoreStar2, mm->m_CSD.scoreStar3, 0, false});
    // Used up here even if the window fails to open, so a later stage cannot show this clear.
    m_booking.reset();
    WindowManager* wm = WindowManager::instance();
    if (auto* w = wm ? wm->Open<GameResultWindow>(WindowIds::game_result_window, true) : nullptr)
    {
        w->Show(booking);
        return;
    }
    // The clear is kept all the same: it was booked when the play reported it.
    eng::LogWarn("ui", "no result window; the clear is booked without it");
}

void LevelFlowWindows::OpenGameContinueWindow(GameContinueType type, int failCnt)
{
    WindowManager* wm = WindowManager::instance();
    if (wm)
    {
        if (auto* w = wm->Open<GameContinueWindow>(WindowIds::game_continue_window, true))
        {
            w->SetUI(type, failCnt);
            return;
        }
    }
    OpenGameOverWindow();
}

void LevelFlowWindows::OpenGameOverWindow()
{
    WindowManager* wm = WindowManager::instance();
    if (wm && wm->Open<GameOverWindow>(WindowIds::game_over_window, true)) return;
    eng::LogWarn("ui", "no game-over window; back to the map");
    if (GameManager* gm = LevelFlow::Game()) gm->GameEnd();
}

} // namespace m3
