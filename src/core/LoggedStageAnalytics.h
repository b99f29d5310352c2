#pragma once
#include <string_view>

#include "core/IStageAnalytics.h"

namespace m3
{

// Sends nothing anywhere: each event becomes one debug log line ("analytics LogEvent_Clear stage=3 clears=1
// plays=4"), shown only while the game's debug log is on.
class LoggedStageAnalytics final : public IStageAnalytics
{
public:
    void LogEvent_Enter(int stage, int plays) override;
    void LogEvent_Play(int stage, int plays) override;
    void LogEvent_Clear(int stage, int clears, int plays) override;
    void LogEvent_Fail(int stage, int fails, int plays) override;
    void LogEvent_Continue(int stage, int continues) override;
    void LogEvent_Score(int stage, int score) override;
    void LogEvent_Star(int stage, int stars) override;
    void LogDayCounter(int days, int stage) override;
    void LogEvent_CashItem_H(int stage, int count) override;
    void LogEvent_CashItem_B(int stage, int count) override;
    void LogEvent_CashItem_L(int stage, int count) override;
    void LogEvent_PlayTime(int stage, int seconds) override;
};

} // namespace m3
