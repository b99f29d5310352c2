#pragma once
#include <string>

namespace m3
{

// One row of the shop table; what each column means is the shop's business.
struct ShopList
{
    int index = 0;
    int saletype = 0;  // 3 remove-ads row, 2 featured row, 1 and 0 ordinary rows
    std::string price; // the price label shown on the buy button
    int gold = 0;
    int salegold = 0;
    int item1 = 0;
    int item2 = 0;
    int item3 = 0;
    int saleitem1 = 0;
    int saleitem2 = 0;
    int saleitem3 = 0;
    int display = 0;     // badge: 1 most popular, 2 best value
    int productkind = 0; // 0: the row has no buy action
};

} // namespace m3
