#pragma once

namespace m3
{

class IAnalytics;

// What a stage attempt reports beyond the screen: the stage being played, the combo achievement, the analytics
// events with the stage record's counters they carry, and the real clock of the play time. Every call has a
// do-nothing default so that a headless run needs none; the shell wires the real services, tests a recording fake.
class IPlayServices
{
public:
    virtual ~IPlayServices() = default;

    virtual void NowPlayStage(int stage) { (void)stage; } // the stage list's "stage being played"
    // The combo ladder of the achievements (reached with more than three waves in one turn).
    virtual void Service_AchivenmentCompare_Combo(int combo) { (void)combo; }

    // ---- Stage record (the saved counters of one stage) ----
    [[nodiscard]] virtual int TotalPlayCnt(int stage) const { return (void)stage, 0; }
    virtual int TotalPlayCntPlus(int stage) { return (void)stage, 1; }  // + 1, not saved; the new count
    virtual int TotalClearCntPlus(int stage) { return (void)stage, 1; } // + 1, not saved
    virtual int TotalFailCntPlus(int stage) { return (void)stage, 1; }  // + 1 and saved
    virtual void SaveStageRecord(int stage) { (void)stage; }
    [[nodiscard]] virtual int CurrentStage() const { return 0; }  // the newest stage open to the player
    [[nodiscard]] virtual int GetDayCounter() const { return 0; } // days the game was played on

    // The analytics the attempt's events go to; null: they go nowhere.
    [[nodiscard]] virtual IAnalytics* Analytics() { return nullptr; }

    // Real seconds since the application started (not engine time: a paused game keeps counting).
    [[nodiscard]] virtual double RealtimeSinceStartup() const { return 0.0; }
};

} // namespace m3
