#pragma once

namespace m3
{

// The displays that show wallet values, implemented by the interface layer. Each call is made only when the
// display in question exists; the implementation decides what "exists" means for it.
class IWalletDisplays
{
public:
    virtual ~IWalletDisplays() = default;
    [[nodiscard]] virtual bool IsWorldMapState() const = 0; // the game is on the world map
    virtual void UpdateAssets() = 0;                        // world-map bar: coins, stars, piggy bank
    virtual void GoldSetting(int amount) = 0;               // world-map bar: count a coin gain up
    virtual void CashItemUpdate(int idx) = 0;               // stage display: one booster slot
    virtual void UpdateReservesCoin() = 0;                  // result window: its piggy-bank display
    virtual void UpdateAdRemoveBtn() = 0;                   // world-map bar: the remove-ads button
};

} // namespace m3
