#pragma once
#include <array>
#include <vector>

#include "core/ProductKind.h"
#include "core/ShopList.h"

namespace m3
{

struct GameData;
class PlayerAssetManager;
class SecurityPlayerPrefs;

// What a shop row gives: in hot time its sale amounts where they are above 0, else its normal ones.
struct ShopGrant
{
    int coins = 0;
    std::array<int, 3> boosters{};
    friend bool operator==(const ShopGrant&, const ShopGrant&) = default;
};

[[nodiscard]] ShopGrant GrantOf(const ShopList& row, bool hotTime);

// What crediting a product did.
struct ShopCredit
{
    bool adsFree = false; // the ad-free option was set and saved
    bool coinBox = false; // the piggy bank was broken: its coins emptied, 3000 coins added
    bool granted = false; // the row at the product's position was granted
    ShopGrant grant;      // what that row gave (coins only counted here when addCoins was false)
};

// Credits a bought product to the wallet: the remove-ads and piggy-bank effects first, then the row at the
// product's list position. addCoins false leaves the row's coins to the caller (the shop counts them up itself).
// A position beyond the table grants nothing (logged); the effects still apply.
ShopCredit CreditProduct(ProductKind kind, const std::vector<ShopList>& table, GameData& data,
                         PlayerAssetManager& wallet, SecurityPlayerPrefs& prefs, bool hotTime, bool addCoins);

} // namespace m3
