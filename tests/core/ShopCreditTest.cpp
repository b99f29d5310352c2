// What a bought product gives: the row at its list position, in or out of hot time, and the remove-ads and
// piggy-bank effects.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameData.h"
#include "core/PlayerAssetManager.h"
#include "core/PrefsFixture.h"
#include "core/ProductKind.h"
#include "core/ShopCredit.h"
#include "engine/storage/KeyValueStore.h"

namespace m3::test
{
namespace
{

TEST(ShopCredit, EachProductGrantsTheRowAtItsListPosition)
{
    // The position is an index into the shop table and not the enum's number. A value outside the
    // named products, such as 55, gives -1 just as none does.
    const std::pair<ProductKind, int> cases[] = {
        {ProductKind::gold_1, 1},  {ProductKind::gold_6, 6},    {ProductKind::free_ads, 7}, {ProductKind::pack_1, 8},
        {ProductKind::pack_3, 10}, {ProductKind::coin_box, 11}, {ProductKind::none, -1},    {ProductKind{55}, -1}};
    for (const auto& [kind, position] : cases)
        EXPECT_EQ(ProductPosition(kind), position) << static_cast<int>(kind);
}

// Holds a wallet without displays and a table with rows 0 to 11, so that the highest position, 11
// for coin_box, has a row.
struct Fixture : ::testing::Test
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, TestSecrets()};
    GameData data;
    PlayerAssetManager wallet{data, prefs};
    std::vector<ShopList> table;
    void SetUp() override
    {
        table.resize(12);
        for (int i = 0; i < 12; ++i)
            table[static_cast<std::size_t>(i)].index = i;
        table[1].gold = 1000;
        table[1].salegold = 1500;
        table[8].gold = 1000;
        table[8].item1 = 3;
        table[8].item2 = 3;
        table[8].item3 = 3;
        table[8].saleitem2 = 5; // only the bomb has a sale count
    }
};

TEST_F(Fixture, HotTimeGivesTheSaleAmountsWhereTheyAreAboveZero)
{
    EXPECT_EQ(GrantOf(table[1], false), (ShopGrant{1000, {0, 0, 0}}));
    EXPECT_EQ(GrantOf(table[1], true), (ShopGrant{1500, {0, 0, 0}}));
    // A sale amount of 0 means no sale for that part: row 8 keeps its 1000 coins and 3 of the
    // first and third items, and only the second rises from 3 to 5.
    EXPECT_EQ(GrantOf(table[8], true), (ShopGrant{1000, {3, 5, 3}}));

    const ShopCredit coins = CreditProduct(ProductKind::gold_1, table, data, wallet, prefs, true, true);
    EXPECT_TRUE(coins.granted);
    EXPECT_EQ(wallet.GetCoin(), 1500);
    const int before = wallet.GetItemCount(1);
    (void)CreditProduct(ProductKind::pack_1, table, data, wallet, prefs, false, false); // coins left to the caller
    // The row holds 1000 coins, but the last argument is false, so the wallet stays at 1500. The
    // items are still added, 3 and not 5, because this is outside hot time.
    EXPECT_EQ(wallet.GetCoin(), 1500);
    EXPECT_EQ(wallet.GetItemCount(1), before + 3);
    EXPECT_EQ(GameData::LoadData(prefs)->gameAsset.MyGold, 1500); // saved
}

TEST_F(Fixture, RemoveAdsAndThePiggyBankApplyTheirEffectsEvenWithoutARow)
{
    (void)wallet.UpdateReservesCoin(3000, true);
    const ShopCredit box = CreditProduct(ProductKind::coin_box, table, data, wallet, prefs, false, true);
    EXPECT_TRUE(box.coinBox);
    EXPECT_EQ(wallet.GetReservesCoin(), 0);
    // The piggy bank's 3000 have moved into the coins, which started at 0.
    EXPECT_EQ(wallet.GetCoin(), 3000);

    table.resize(5); // the remove-ads row's position is beyond this table
    // Position 7 does not exist in a table of 5 rows, so nothing is granted from a row, yet the
    // remove-ads flag is set and saved.
    const ShopCredit ads = CreditProduct(ProductKind::free_ads, table, data, wallet, prefs, false, true);
    EXPECT_TRUE(ads.adsFree);
    EXPECT_FALSE(ads.granted);
    EXPECT_TRUE(GameData::LoadData(prefs)->gameOption.AdsFree);
}

} // namespace
} // namespace m3::test
