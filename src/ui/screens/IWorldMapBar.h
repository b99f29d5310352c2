#pragma once

namespace m3
{

// The world map's top bar as the map drives it on each visit: the wallet read-outs and the shop's sale mark.
// The bar itself opens windows and spends from the wallet, so it lives with the flow; tests record the calls.
class IWorldMapBar
{
public:
    virtual ~IWorldMapBar() = default;
    virtual void UpdateAssets() = 0;           // coins, stars and the piggy bank
    virtual void ShopEvent(bool hotTime) = 0;  // the shop button's sale mark
    virtual void SetBackground(int stage) = 0; // the scenery for the next stage (one backdrop for now)
};

} // namespace m3
