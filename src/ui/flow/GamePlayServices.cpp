/*
 * Passes the board's stage counts and saves on to the game's data, with a detour for a booked
 * clear. ClearBooked keeps the counts already made, the play and clear methods hand each out once
 * instead of counting again, and SaveStageRecord then skips the write and drops the booking.
 * ClearBooked must therefore come before those calls, and SaveStageRecord after them.
 */
#include "ui/flow/GamePlayServices.h"

#include <utility>

#include "core/ClearBooking.h"
#include "core/GameManager.h"
#include "core/StageSaveData.h"
#include "core/TimeManager.h"

namespace m3
{

// m_start reads m_clock, not the moved-from parameter, so m_clock must stay declared before it.
GamePlayServices::GamePlayServices(GameManager& game, IAnalytics* analytics, eng::RealClock clock)
    : m_game(game), m_analytics(analytics), m_clock(std::move(clock)), m_start(m_clock.Seconds())
{
}

void GamePlayServices::NowPlayStage(int stage)
{
    if (onNowPlayStage) onNowPlayStage(stage);
}

void GamePlayServices::Service_AchivenmentCompare_Combo(int combo)
{
    m_game.Service_AchivenmentCompare(GameManager::Achivenment::Combo, combo);
}

const StageSaveData* GamePlayServices::Record(int stage) const
{
    if (!m_game.prefs) return nullptr;
    return &m_game.m_GameData.SSD_GetData(*m_game.prefs, stage);
}

void GamePlayServices::ClearBooked(const ClearBooking& booking)
{
    // An unbooked result leaves an earlier booking in place.
    if (!booking.booked) return;
    m_booked = Booked{booking.stage, booking.plays, booking.clears};
}

int GamePlayServices::TotalPlayCnt(int stage) const
{
    const StageSaveData* record = Record(stage);
    return record ? record->m_totalPlayCnt : 0;
}

int GamePlayServices::TotalPlayCntPlus(int stage)
{
    // With 8 booked plays, the first call returns 8 without counting; a second call for the same
    // stage goes on to CountStagePlay.
    if (m_booked && m_booked->stage == stage && !m_booked->playTaken)
    {
        m_booked->playTaken = true; // the clear's booking has counted this play
        return m_booked->plays;
    }
    return m_game.prefs ? m_game.m_GameData.CountStagePlay(*m_game.prefs, stage) : 1;
}

int GamePlayServices::TotalClearCntPlus(int stage)
{
    if (m_booked && m_booked->stage == stage && !m_booked->clearTaken)
    {
        m_booked->clearTaken = true;
        return m_booked->clears;
    }
    return m_game.prefs ? m_game.m_GameData.CountStageClear(*m_game.prefs, stage) : 1;
}

int GamePlayServices::TotalFailCntPlus(int stage)
{
    // Bookings hold no fail count, so a fail is counted directly, or given as 1 without prefs.
    return m_game.prefs ? m_game.m_GameData.CountStageFail(*m_game.prefs, stage) : 1;
}

void GamePlayServices::SaveStageRecord(int stage)
{
    // After a booked clear the record is on disk already, written with the clear's coins and progress.
    const bool booked = m_booked && m_booked->stage == stage;
    // Reset only after the comparison above, which needs the booked stage; it also runs for a
    // different stage, so no booking outlasts a save call.
    m_booked.reset();
    if (!booked && m_game.prefs) (void)m_game.m_GameData.SaveStage(*m_game.prefs, stage);
}

int GamePlayServices::CurrentStage() const { return m_game.m_GameData.gameInfo.currentStage; }

int GamePlayServices::GetDayCounter() const { return time ? time->GetDayCounter() : 0; }

double GamePlayServices::RealtimeSinceStartup() const { return m_clock.Seconds() - m_start; }

} // namespace m3
