#pragma once
#include <functional>
#include <optional>

#include "board/IPlayServices.h"
#include "engine/core/Clock.h"

namespace m3
{

struct ClearBooking;
class GameManager;
class IAnalytics;
struct StageSaveData;
class TimeManager;

// What a stage attempt reports, answered by the game: the stage record's counters live in the shell's save data
// (play and clear counts wait for the record's save, a failure is saved at once; a clear's booking has counted
// and saved them already), the combo achievement goes to the shell's ladder, the events go to the analytics it
// was given, and the play time is read from the system's monotonic clock.
class GamePlayServices final : public IPlayServices
{
public:
    // analytics: borrowed, may be null (the events go nowhere); clock: real seconds, fakeable; the moment the
    // services are made counts as start-up.
    GamePlayServices(GameManager& game, IAnalytics* analytics, eng::RealClock clock = {});

    TimeManager* time = nullptr;                   // the play-day counter; none: 0 days
    std::function<void(int stage)> onNowPlayStage; // the stage list's stage being played; may be empty

    // The clear of this attempt is booked: its analytics read the booked counts instead of counting again, and
    // the record's save that ends the attempt has nothing left to write.
    void ClearBooked(const ClearBooking& booking);

    void NowPlayStage(int stage) override;
    void Service_AchivenmentCompare_Combo(int combo) override;

    [[nodiscard]] int TotalPlayCnt(int stage) const override;
    int TotalPlayCntPlus(int stage) override;
    int TotalClearCntPlus(int stage) override;
    int TotalFailCntPlus(int stage) override;
    void SaveStageRecord(int stage) override;
    [[nodiscard]] int CurrentStage() const override;
    [[nodiscard]] int GetDayCounter() const override;

    [[nodiscard]] IAnalytics* Analytics() override { return m_analytics; }

    [[nodiscard]] double RealtimeSinceStartup() const override;

private:
    // The run's record of the stage; null without a store (nothing is counted then).
    [[nodiscard]] const StageSaveData* Record(int stage) const;

    struct Booked
    {
        int stage = 0;
        int plays = 0;
        int clears = 0;
        bool playTaken = false;
        bool clearTaken = false;
    };

    GameManager& m_game;
    IAnalytics* m_analytics;
    eng::RealClock m_clock;
    double m_start = 0.0;
    std::optional<Booked> m_booked; // the attempt's clear, until the attempt's last record save
};

} // namespace m3
