#pragma once
#include <string>

namespace m3
{

// One row of the price table: continues and boosters bought with coins, by list position.
struct BuyPrice
{
    int index = 0;
    std::string type;
    int typeindex = 0;
    int buyprice = 0;
};

} // namespace m3
