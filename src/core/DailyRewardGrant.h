#pragma once
#include <vector>

#include "core/DailyReward.h"

namespace eng
{
class IRandom;
}

namespace m3
{

class PlayerAssetManager;

// What the day's gift paid: a booster (type 1, reward = its index), coins (type 0, reward = the amount), or
// nothing (granted false: not due, no rows, or a row the game cannot pay).
struct DailyRewardGrant
{
    int type = -1;
    int reward = 0;
    bool granted = false;
};

// Draws one row uniformly and books it: one booster of index reward, or reward coins (saved). Only while the
// gift is due, so opening the window twice on one day pays once. A booster row outside 0-2, a coin row of no
// coins and any other type pay nothing and say so in the log.
[[nodiscard]] DailyRewardGrant GrantDailyReward(bool due, const std::vector<DailyReward>& rows, eng::IRandom& random,
                                                PlayerAssetManager& wallet);

} // namespace m3
