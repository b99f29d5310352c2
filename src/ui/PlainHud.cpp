/*
 * Keeps the latest moves, score and goals and rewrites them as one status line when they are set,
 * while notices and the stage's end go to the banner. UI_Init clears score, goals and the end flag
 * for a new stage but keeps the moves. A clear or a fail sets that flag, which holds back later
 * warnings and shuffle notices so that the end text stays.
 */
#include "ui/PlainHud.h"

#include "stage/MissionKind.h"
#include "ui/PlainText.h"

namespace m3
{

void PlainHud::UI_Init()
{
    ended = false;
    goals.clear();
    score = 0;
    if (banner) banner->SetText("");
    Refresh();
}

void PlainHud::ScoreUpdate(int s)
{
    score = s;
    Refresh();
}

void PlainHud::MoveCountSetting(int m)
{
    moves = m;
    Refresh();
}

void PlainHud::MoveWarning()
{
    if (banner && !ended) banner->SetText("5 moves left!");
}

void PlainHud::MissionInit(const std::vector<MissionInfo>& list)
{
    goals = list;
    Refresh();
}

void PlainHud::MissionUpdate(int slot, const MissionInfo& goal)
{
    // A slot outside the list from MissionInit is ignored.
    if (slot >= 0 && static_cast<std::size_t>(slot) < goals.size()) goals[static_cast<std::size_t>(slot)] = goal;
    Refresh();
}

void PlainHud::SetShuffling()
{
    if (banner && !ended) banner->SetText("Shuffle!");
}

void PlainHud::OnGameClear(int s, int stars)
{
    ended = true;
    score = s;
    Refresh();
    if (banner)
        banner->SetText("Stage clear! " + std::to_string(stars) + " star" + (stars == 1 ? "" : "s") +
                        " - press to go on");
    // Called last, so the callback finds score, flag and texts already final.
    if (onClear) onClear(s, stars);
}

void PlainHud::OnGameFail(FailType)
{
    ended = true;
    if (banner) banner->SetText("Out of moves - press to go on");
    if (onFail) onFail();
}

std::string PlainHud::StatusLine() const
{
    std::string line = "Moves " + std::to_string(moves) + "   Score " + std::to_string(score);
    // A goal overshot to -2 still shows 0.
    for (const MissionInfo& g : goals)
        line += "   " + std::string(MissionKindName(g.kind)) + " " + std::to_string(std::max(0, g.count));
    return line;
}

void PlainHud::Refresh()
{
    if (status) status->SetText(StatusLine());
}

} // namespace m3
