/*
 * Drives the wallet manager and checks every change from up to three sides: its own getters, the
 * record read back from the preferences, and the ordered list of display calls. The fixture puts
 * one in-memory store, the preferences over it, a GameData and a recording display behind the
 * manager, so a test can write into the data directly and see the manager answer from it. The
 * store's flush count tells a saved change from one kept in memory. The last test runs the manager
 * without any display.
 */
#include "core/PlayerAssetManager.h"

#include <limits>

#include <gtest/gtest.h>

#include "PrefsFixture.h"
#include "core/GameData.h"
#include "core/IWalletDisplays.h"

namespace m3
{
namespace
{

// Turns each update call into text with its argument, so that one list comparison checks which
// calls came, with what values and in what order. A test sets worldMap to choose the state the
// wallet sees.
struct RecordingDisplays final : IWalletDisplays
{
    bool worldMap = false;
    std::vector<std::string> calls;
    [[nodiscard]] bool IsWorldMapState() const override { return worldMap; }
    void UpdateAssets() override { calls.push_back("UpdateAssets"); }
    void GoldSetting(int amount) override { calls.push_back("GoldSetting " + std::to_string(amount)); }
    void CashItemUpdate(int idx) override { calls.push_back("CashItemUpdate " + std::to_string(idx)); }
    void UpdateReservesCoin() override { calls.push_back("UpdateReservesCoin"); }
    void UpdateAdRemoveBtn() override { calls.push_back("UpdateAdRemoveBtn"); }
};

// Members are built in declaration order, and the later ones are handed the earlier ones: store
// before prefs, then data and displays before wallet.
class Wallet : public ::testing::Test
{
protected:
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, test::TestSecrets()};
    GameData data;
    RecordingDisplays displays;
    PlayerAssetManager wallet{data, prefs, &displays};

    // Reads through the preferences instead of the live data, so it shows only what was saved. The
    // result is dereferenced unchecked, so call it only after a save. The cast is needed because
    // prefs is const inside a const method.
    [[nodiscard]] GameData Stored() const { return *GameData::LoadData(const_cast<SecurityPlayerPrefs&>(prefs)); }
};

TEST_F(Wallet, CoinsSaveWhenAskedAndRefuseToGoBelowZero)
{
    // Neither the unsaved gain nor the two refused subtractions may flush, although both
    // subtractions ask for a save.
    wallet.AddCoin(30, false);
    EXPECT_EQ(store.FlushCount(), 0);
    EXPECT_FALSE(wallet.SubCoin(50, true)); // more than the stock: refused, nothing changes
    EXPECT_EQ(wallet.GetCoin(), 30);
    EXPECT_FALSE(wallet.SubCoin(-5, true));
    EXPECT_EQ(store.FlushCount(), 0);
    EXPECT_TRUE(wallet.SubCoin(30, true));
    EXPECT_EQ(wallet.GetCoin(), 0);
    EXPECT_EQ(Stored().gameAsset.MyGold, 0);

    // A negative gain cannot take the stock below 0, and a gain at the top of int stays there: the
    // maximum plus 5 is held at the maximum instead of overflowing.
    wallet.AddCoin(-10, true);
    EXPECT_EQ(wallet.GetCoin(), 0);
    wallet.AddCoin(std::numeric_limits<int>::max(), true);
    wallet.AddCoin(5, true);
    EXPECT_EQ(wallet.GetCoin(), std::numeric_limits<int>::max());
    EXPECT_TRUE(wallet.IsCoin(1'000'000));
}

TEST_F(Wallet, CoinGainOnTheWorldMapCountsUpInsteadOfRefreshing)
{
    // Off the map the gain of 40 refreshes the assets. On the map the gain of 150 is passed on as
    // the amount gained, not as the new total of 190, while spending 90 still refreshes. That
    // leaves 40 + 150 - 90 = 100.
    wallet.AddCoin(40, true);
    displays.worldMap = true;
    wallet.AddCoin(150, true);
    EXPECT_TRUE(wallet.SubCoin(90, false));
    EXPECT_EQ(displays.calls, (std::vector<std::string>{"UpdateAssets", "GoldSetting 150", "UpdateAssets"}));
    EXPECT_EQ(wallet.GetCoinSting(), "100");
    wallet.AddCoin(1'234'467, false);
    EXPECT_EQ(wallet.GetCoinSting(), "1,234,567");
}

TEST_F(Wallet, StarsAndExchanges)
{
    wallet.AddStar(6, true);
    EXPECT_FALSE(wallet.SubStar(7, true, true));
    EXPECT_TRUE(wallet.IsExchangesStar()); // 6 >= 5 before the first exchange
    EXPECT_TRUE(wallet.SubStar(5, false, true));
    EXPECT_EQ(wallet.GetStar(), 1);
    EXPECT_EQ(displays.calls, (std::vector<std::string>{"UpdateAssets"})); // SubStar without uiUpdate

    // Indexed by the number of exchanges already done: the price climbs from 5 to 70 at the fourth
    // exchange and stays at 70 from there on.
    const int expected[] = {5, 7, 15, 30, 70, 70, 70, 70, 70, 70};
    for (int done = 0; done < 10; ++done)
    {
        data.gameAsset.ExchangesStar = done;
        EXPECT_EQ(wallet.GetMaxExchangesStar(), expected[done]) << done << " exchanges";
    }
    // Counted here because the star calls above may have flushed already. The loop left
    // ExchangesStar at 9, so adding 1 stores 10.
    const int flushes = store.FlushCount();
    wallet.AddExchangesStar(1, false); // always saved
    EXPECT_EQ(store.FlushCount(), flushes + 1);
    EXPECT_EQ(Stored().gameAsset.ExchangesStar, 10);
}

TEST_F(Wallet, PiggyBankIsCappedAndNeverNegative)
{
    // Set directly in the record, so that 2800 + 500 = 3300 goes over the cap and is cut to 3000.
    data.gameAsset.MyReservesGold = 2800;
    wallet.AddReservesCoin(500, true);
    EXPECT_EQ(wallet.GetReservesCoin(), 3000);
    EXPECT_TRUE(wallet.IsMaxReservesCoin());
    EXPECT_EQ(wallet.GetReservesCoinSting(), "3,000");
    EXPECT_FALSE(wallet.SubReservesCoin(3001, true));
    EXPECT_TRUE(wallet.SubReservesCoin(1, true));
    EXPECT_FALSE(wallet.IsMaxReservesCoin());
    EXPECT_FALSE(wallet.UpdateReservesCoin(-1, true));
    EXPECT_EQ(wallet.GetReservesCoin(), 2999);
    // Cleared so that the list below holds only the calls of the next update, which cuts 99999 to
    // 3000 and then refreshes the assets before the reserves.
    displays.calls.clear();
    EXPECT_TRUE(wallet.UpdateReservesCoin(99999, true));
    EXPECT_EQ(wallet.GetReservesCoin(), 3000);
    EXPECT_EQ(displays.calls, (std::vector<std::string>{"UpdateAssets", "UpdateReservesCoin"}));
    EXPECT_EQ(Stored().gameAsset.MyReservesGold, 3000);
}

TEST_F(Wallet, BoosterIndexesAreChecked)
{
    for (int idx : {-1, 3, 100})
    {
        // Starts at a value other than 0, which shows that a failed lookup still writes 0 to its
        // output.
        int count = 99;
        EXPECT_EQ(wallet.GetItemCount(idx), -1) << idx;
        EXPECT_FALSE(wallet.GetItemCount(idx, count)) << idx;
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(wallet.AddItem(idx, 1)) << idx;
        EXPECT_FALSE(wallet.SubItem(idx, 1)) << idx;
        EXPECT_FALSE(wallet.UpdateItem(idx, 1)) << idx;
        // A need of 0 would be met by any stock, so false here can only come from the index check.
        EXPECT_FALSE(wallet.IsItem(idx, 0)) << idx;
    }
    EXPECT_EQ(store.FlushCount(), 0);
    EXPECT_TRUE(displays.calls.empty());

    // Index 2 is a valid booster but lies past this one-entry list, so the check has to follow the
    // list's real size.
    data.gameAsset.MyItemCnt = {4}; // a record built in code with fewer counts: no read beyond the list
    EXPECT_EQ(wallet.GetItemCount(2), -1);
    EXPECT_FALSE(wallet.AddItem(2, 1));
}

TEST_F(Wallet, BoosterCountsSaveAlwaysAndStayAtOrAboveZero)
{
    // A fresh record holds 2 of each booster, so 2 + 4 = 6. The next three calls are refused and
    // change nothing. The three accepted changes give the three flushes and three display calls
    // expected below, without any save argument.
    EXPECT_TRUE(wallet.AddItem(1, 4));
    EXPECT_FALSE(wallet.SubItem(1, 7));
    EXPECT_FALSE(wallet.AddItem(1, -3));
    EXPECT_FALSE(wallet.UpdateItem(1, -1));
    EXPECT_EQ(wallet.GetItemCount(1), 6);
    EXPECT_TRUE(wallet.SubItem(1, 6));
    EXPECT_TRUE(wallet.UpdateItem(2, 9));
    int count = 0;
    EXPECT_TRUE(wallet.GetItemCount(2, count));
    EXPECT_EQ(count, 9);
    EXPECT_TRUE(wallet.IsItem(2, 9));
    EXPECT_FALSE(wallet.IsItem(1, 1));
    EXPECT_EQ(wallet.GetItemCountList(), (std::vector<int>{2, 0, 9}));
    EXPECT_EQ(Stored().gameAsset.MyItemCnt, (std::vector<int>{2, 0, 9}));
    EXPECT_EQ(store.FlushCount(), 3);
    EXPECT_EQ(displays.calls, (std::vector<std::string>{"CashItemUpdate 1", "CashItemUpdate 1", "CashItemUpdate 2"}));
}

TEST(WalletWithoutDisplays, WorksHeadless)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, test::TestSecrets());
    GameData data;
    PlayerAssetManager wallet(data, prefs);
    wallet.AddCoin(10, true);
    EXPECT_TRUE(wallet.AddItem(0, 1));
    EXPECT_TRUE(wallet.UpdateReservesCoin(5, true));
    EXPECT_EQ(data.gameAsset.MyGold, 10);
    EXPECT_EQ(data.gameAsset.MyItemCnt[0], 3);
}

} // namespace
} // namespace m3
