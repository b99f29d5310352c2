#pragma once

namespace m3
{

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

    // ---- Analytics events ----
    virtual void LogEvent_Enter(int stage, int plays) { (void)stage, (void)plays; }
    virtual void LogEvent_Play(int stage, int plays) { (void)stage, (void)plays; }
    virtual void LogEvent_Clear(int stage, int clears, int plays) { (void)stage, (void)clears, (void)plays; }
    virtual void LogEvent_Fail(int stage, int fails, int plays) { (void)stage, (void)fails, (void)plays; }
    virtual void LogEvent_Continue(int stage, int continues) { (void)stage, (void)continues; }
    virtual void LogEvent_Score(int stage, int score) { (void)stage, (void)score; }
    virtual void LogEvent_Star(int stage, int stars) { (void)stage, (void)stars; }
    virtual void LogDayCounter(int days, int stage) { (void)days, (void)stage; }
    virtual void LogEvent_CashItem_H(int stage, int count) { (void)stage, (void)count; }
    virtual void LogEvent_CashItem_B(int stage, int count) { (void)stage, (void)count; }
    virtual void LogEvent_CashItem_L(int stage, int count) { (void)stage, (void)count; }
    virtual void LogEvent_PlayTime(int stage, int seconds) { (void)stage, (void)seconds; }

    // Real seconds since the application started (not engine time: a paused game keeps counting).
    [[nodiscard]] virtual double RealtimeSinceStartup() const { return 0.0; }
};

} // namespace m3
