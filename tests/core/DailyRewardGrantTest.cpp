/*
 * Hands GrantDailyReward a seven-row table with a scripted draw and measures the payout as the
 * change in a wallet over an in-memory store. Each case builds its own store, game data and
 * wallet, so no payout carries over into the next. A last call with an empty table checks that
 * nothing is granted.
 */
#include "core/DailyRewardGrant.h"

#include <gtest/gtest.h>

#include "PrefsFixture.h"
#include "core/GameData.h"
#include "core/PlayerAssetManager.h"
#include "engine/core/Random.h"

namespace m3
{
namespace
{

// One row drawn from a small table: the draw picks the row, the row's type picks what is paid.
TEST(DailyRewardGrant, PaysTheDrawnRowOnlyWhileDueAndNothingForARowItCannotPay)
{
    // The second number is the type and the third its value: type 0 pays that many coins, type 1
    // pays one booster of that index. Row 2, {3, 1, 2}, thus adds one to booster 2.
    const std::vector<DailyReward> rows{{1, 0, 300}, {2, 1, 0}, {3, 1, 2}, {4, 1, 3}, {5, 1, -1}, {6, 2, 1}, {7, 0, 0}};
    struct Case
    {
        const char* name;
        bool due;
        int row; // drawn
        bool granted;
        int coins, booster0, booster2;
    };
    const Case cases[] = {
        {"coins", true, 0, true, 300, 0, 0},           {"first booster", true, 1, true, 0, 1, 0},
        {"last booster", true, 2, true, 0, 0, 1},      {"booster 3 does not exist", true, 3, false, 0, 0, 0},
        {"negative booster", true, 4, false, 0, 0, 0}, {"unknown type", true, 5, false, 0, 0, 0},
        {"no coins", true, 6, false, 0, 0, 0},         {"not due", false, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        eng::MemoryKeyValueStore store;
        SecurityPlayerPrefs prefs{store, test::TestSecrets()};
        GameData data;
        PlayerAssetManager wallet{data, prefs};
        // Taken before the grant, so the checks compare differences and do not depend on what a
        // new wallet starts with.
        const int coins = wallet.GetCoin();
        const int b0 = wallet.GetItemCount(0);
        const int b2 = wallet.GetItemCount(2);
        eng::ScriptedRandom random;
        random.PushInt(c.row);
        const DailyRewardGrant grant = GrantDailyReward(c.due, rows, random, wallet);
        EXPECT_EQ(grant.granted, c.granted);
        EXPECT_EQ(wallet.GetCoin() - coins, c.coins);
        EXPECT_EQ(wallet.GetItemCount(0) - b0, c.booster0);
        EXPECT_EQ(wallet.GetItemCount(2) - b2, c.booster2);
        if (c.granted)
        {
            EXPECT_GT(store.FlushCount(), 0) << "a paid gift is saved";
        }
    }

    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, test::TestSecrets()};
    GameData data;
    PlayerAssetManager wallet{data, prefs};
    eng::SeededRandom random;
    EXPECT_FALSE(GrantDailyReward(true, {}, random, wallet).granted) << "an empty table pays nothing";
}

} // namespace
} // namespace m3
