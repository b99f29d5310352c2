#pragma once
#include <vector>

#include "core/FreeBox.h"

namespace eng
{
class IRandom;
}

namespace m3
{

// What the reward box offers for the ad: a booster by index (0-2), coins (kPrizeCoins), or nothing (kPrizeNone).
struct FreeBoxPrize
{
    static constexpr int kPrizeNone = -1;
    static constexpr int kPrizeCoins = 4;
    int type = kPrizeNone;
    int count = 0;
};

// Picks this flight's prize: the running sums of rate1 are written into each row's accumulateRate1, a draw from
// 0 to the total - 1 takes the first row it falls under; with every rate 0 the last row. Null for no rows.
[[nodiscard]] const FreeBox* DrawFreeBox(std::vector<FreeBox>& rows, eng::IRandom& random);

// The prize a row pays: type 0 is reward coins; type 1 is reward of the booster whose number (1-3) is the digits
// of kind. A booster row without digits, with number 0 or above 3, and any other type is no prize (logged).
[[nodiscard]] FreeBoxPrize FreeBoxPrizeOf(const FreeBox& row);

} // namespace m3
