#pragma once
#include <string>

namespace m3
{

// One prize of the reward box. The running sums are not in the file: the reward box fills them.
struct FreeBox
{
    int index = 0;
    int type = 0;     // 0 coins, 1 booster
    std::string kind; // for boosters the booster number is the digits of this text
    int reward = 0;
    int rate1 = 0;
    int accumulateRate1 = 0;
    int rate2 = 0;
    int accumulateRate2 = 0;
};

} // namespace m3
