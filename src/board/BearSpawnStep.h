#pragma once
#include <vector>

#include "board/BaseStep.h"

namespace m3
{

class Board;
class Panel;

// The bear-spawn step: every Bear_Interval turns, while fewer than Bear_MaxExist bears live, up to Bear_SpawnCnt
// new bears pop up on random start markers, sparing the specials unless nothing else is left.
class BearSpawnStep final : public BaseStep
{
public:
    static constexpr float kGrowSeconds = 0.5f;

    int SpwanCnt = 0;                 // spawn animations running
    int Bear_Interval = 0;            // turns since the last spawn
    std::vector<int> List_PanelIndex; // candidate start markers, by index in ListBearStartPanel

    using BaseStep::BaseStep;
    void Step_Init() override;
    void Step_Play() override;
    void Step_Process() override;

private:
    void FillCandidates();
    void Spawn(Panel& marker, Board& cell);
    bool m_running = false;
};

} // namespace m3
