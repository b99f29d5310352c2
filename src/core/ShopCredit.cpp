/*
 * Turns a bought product into changes to the game options and the wallet. CreditProduct applies
 * the effects tied to the kind, then looks up the row by position, and GrantOf works out its
 * amounts. Both ways out call SaveData after the changes.
 */
#include "core/ShopCredit.h"

#include <string>

#include "core/GameData.h"
#include "core/PlayerAssetManager.h"
#include "engine/core/Log.h"

namespace m3
{

namespace
{

// Chosen per amount, so one grant can mix both: in hot time, sale 0 with normal 5 gives 5. A
// negative normal amount gives 0.
int Pick(bool hotTime, int sale, int normal) { return hotTime && sale > 0 ? sale : (normal > 0 ? normal : 0); }

} // namespace

ShopGrant GrantOf(const ShopList& row, bool hotTime)
{
    ShopGrant g;
    g.coins = Pick(hotTime, row.salegold, row.gold);
    g.boosters = {Pick(hotTime, row.saleitem1, row.item1), Pick(hotTime, row.saleitem2, row.item2),
                  Pick(hotTime, row.saleitem3, row.item3)};
    return g;
}

ShopCredit CreditProduct(ProductKind kind, const std::vector<ShopList>& table, GameData& data,
                         PlayerAssetManager& wallet, SecurityPlayerPrefs& prefs, bool hotTime, bool addCoins)
{
    ShopCredit credit;
    if (kind == ProductKind::free_ads)
    {
        data.gameOption.AdsFree = true;
        credit.adsFree = true;
    }
    if (kind == ProductKind::coin_box)
    {
        (void)wallet.UpdateReservesCoin(0, false);
        wallet.AddCoin(PlayerAssetManager::RESERVES_COIN_MAX, false);
        credit.coinBox = true;
    }
    const int position = ProductPosition(kind);
    // The negative check must precede the cast to size_t below, which would turn -1 into a huge
    // index.
    if (position < 0 || position >= static_cast<int>(table.size()))
    {
        eng::LogWarn("shop", "product " + std::to_string(static_cast<int>(kind)) +
                                 " has no row at its position; its grant was skipped");
        (void)data.SaveData(prefs);
        return credit;
    }
    credit.grant = GrantOf(table[static_cast<std::size_t>(position)], hotTime);
    credit.granted = true;
    if (addCoins && credit.grant.coins > 0) wallet.AddCoin(credit.grant.coins, false);
    // k is both the booster index and the item number given to AddItem, so item1 goes in as 0.
    for (int k = 0; k < 3; ++k)
        if (credit.grant.boosters[static_cast<std::size_t>(k)] > 0)
            (void)wallet.AddItem(k, credit.grant.boosters[static_cast<std::size_t>(k)]);
    (void)data.SaveData(prefs);
    return credit;
}

} // namespace m3
