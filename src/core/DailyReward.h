#pragma once

namespace m3
{

// One row of the daily reward table.
struct DailyReward
{
    int index = 0;
    int type = 0;   // 0 coins, 1 booster
    int reward = 0; // coins, or the booster index
};

} // namespace m3
