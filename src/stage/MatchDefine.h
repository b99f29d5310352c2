#pragma once

namespace m3
{

// Program-wide constants of the board and the stage flow.
struct MatchDefine
{
    static constexpr int MaxX = 9;              // columns of the grid
    static constexpr int MaxY = 9;              // rows of the grid
    static constexpr int MaxColor = 6;          // piece colours RED..ORANGE
    static constexpr float BoardWidth = 0.72f;  // world units between cell centres, horizontally
    static constexpr float BoardHeight = 0.72f; // the same, vertically
    static constexpr int RewardBoxStageMin = 23;
    static constexpr int GameContinueFreeStageMax = 20;
    static constexpr int AppearColorMin = 4;
};

inline constexpr int kCellCount = MatchDefine::MaxX * MatchDefine::MaxY; // entries of every per-cell array

} // namespace m3
