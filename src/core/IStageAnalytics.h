#pragma once

namespace m3
{

// The stage events of the analytics service: what a stage attempt sends when it starts and ends. The service
// that turns them into named events comes later; until then LoggedStageAnalytics writes them to the debug log.
class IStageAnalytics
{
public:
    virtual ~IStageAnalytics() = default;
    virtual void LogEvent_Enter(int stage, int plays) = 0;
    virtual void LogEvent_Play(int stage, int plays) = 0;
    virtual void LogEvent_Clear(int stage, int clears, int plays) = 0;
    virtual void LogEvent_Fail(int stage, int fails, int plays) = 0;
    virtual void LogEvent_Continue(int stage, int continues) = 0;
    virtual void LogEvent_Score(int stage, int score) = 0;
    virtual void LogEvent_Star(int stage, int stars) = 0;
    virtual void LogDayCounter(int days, int stage) = 0;
    virtual void LogEvent_CashItem_H(int stage, int count) = 0;
    virtual void LogEvent_CashItem_B(int stage, int count) = 0;
    virtual void LogEvent_CashItem_L(int stage, int count) = 0;
    virtual void LogEvent_PlayTime(int stage, int seconds) = 0;
};

} // namespace m3
