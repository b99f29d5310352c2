/*
 * Turns each stage event into one line of text on the debug log. Every override hands its own name
 * and labelled numbers to Line, which checks the log switch, joins the pairs in argument order and
 * logs the result. Nothing is stored between calls, so the events may come in any order.
 */
#include "core/LoggedStageAnalytics.h"

#include <string>

#include "core/Util.h"

namespace m3
{
namespace
{

// A pair is left out by its empty label, not by its value: a count of 0 under a real label is
// still written, as in "fails=0".
void Line(std::string_view event, std::string_view label1, int value1, std::string_view label2 = {}, int value2 = 0,
          std::string_view label3 = {}, int value3 = 0)
{
    if (!Util::Debug::bLog) return; // nothing is formatted while the debug log is off
    std::string line = "analytics " + std::string(event);
    // Enter with stage 3 and plays 4 gives "analytics LogEvent_Enter stage=3 plays=4"; the third
    // pair has no label and adds nothing.
    for (const auto& [label, value] : {std::pair{label1, value1}, std::pair{label2, value2}, std::pair{label3, value3}})
        if (!label.empty()) line += " " + std::string(label) + "=" + std::to_string(value);
    Util::Debug::Log(line);
}

} // namespace

void LoggedStageAnalytics::LogEvent_Enter(int stage, int plays)
{
    Line("LogEvent_Enter", "stage", stage, "plays", plays);
}
void LoggedStageAnalytics::LogEvent_Play(int stage, int plays)
{
    Line("LogEvent_Play", "stage", stage, "plays", plays);
}
void LoggedStageAnalytics::LogEvent_Clear(int stage, int clears, int plays)
{
    Line("LogEvent_Clear", "stage", stage, "clears", clears, "plays", plays);
}
void LoggedStageAnalytics::LogEvent_Fail(int stage, int fails, int plays)
{
    Line("LogEvent_Fail", "stage", stage, "fails", fails, "plays", plays);
}
void LoggedStageAnalytics::LogEvent_Continue(int stage, int continues)
{
    Line("LogEvent_Continue", "stage", stage, "continues", continues);
}
void LoggedStageAnalytics::LogEvent_Score(int stage, int score)
{
    Line("LogEvent_Score", "stage", stage, "score", score);
}
void LoggedStageAnalytics::LogEvent_Star(int stage, int stars)
{
    Line("LogEvent_Star", "stage", stage, "stars", stars);
}
// Days come before the stage here, the reverse of the other events; both are ints, so the compiler
// would not notice a swap.
void LoggedStageAnalytics::LogDayCounter(int days, int stage) { Line("LogDayCounter", "days", days, "stage", stage); }
void LoggedStageAnalytics::LogEvent_CashItem_H(int stage, int count)
{
    Line("LogEvent_CashItem_H", "stage", stage, "count", count);
}
void LoggedStageAnalytics::LogEvent_CashItem_B(int stage, int count)
{
    Line("LogEvent_CashItem_B", "stage", stage, "count", count);
}
void LoggedStageAnalytics::LogEvent_CashItem_L(int stage, int count)
{
    Line("LogEvent_CashItem_L", "stage", stage, "count", count);
}
void LoggedStageAnalytics::LogEvent_PlayTime(int stage, int seconds)
{
    Line("LogEvent_PlayTime", "stage", stage, "seconds", seconds);
}

} // namespace m3
