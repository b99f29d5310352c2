#pragma once

namespace m3
{

// The price of one animal skin.
struct AnimalSkin
{
    int index = 0;
    int price = 0;
};

} // namespace m3
