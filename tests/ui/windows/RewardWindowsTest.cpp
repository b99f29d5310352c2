// The gift box and the day's gift on their shipped layouts: what the player takes with and without the ad, where
// the slots land, and that nothing is paid by any way out but the take button.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/PlayerAssetManager.h"
#include "core/PrefsFixture.h"
#include "core/TableDataManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/DailyRewardWindow.h"
#include "ui/windows/WindowFixture.h"

namespace m3::test
{
namespace
{

using ItemType = AdRewardWindow::ItemType;

class RewardWindows : public WalletWindowFixture
{
protected:
    void SetUp() override
    {
        WalletWindowFixture::SetUp();
        Ship({"ad_reward_window", "daily_reward_window", "notice_window"});
    }
    void TearDown() override { TableDataManager::Instance()->m_DailyReward.clear(); }
    PlayerAssetManager Wallet() { return PlayerAssetManager(game->m_GameData, prefs); }

    AdRewardWindow* OpenBox() { return wm->Open<AdRewardWindow>(WindowIds::ad_reward_window, true); }
    // Open pressed and the box shaken open: take and ad buttons are up.
    void Reveal(AdRewardWindow& w)
    {
        w.OnClickOpen();
        for (int i = 0; i < 240 && w.GetPhase() != AdRewardWindow::Phase::Revealed; ++i)
            Frames(1);
        ASSERT_EQ(w.GetPhase(), AdRewardWindow::Phase::Revealed);
    }
    void WatchAd(AdRewardWindow& w)
    {
        rewarded.ready = true;
        w.OnClickAd();
        ASSERT_TRUE(rewarded.pending);
        EXPECT_EQ(rewarded.placements.back(), "AdRewardWindow");
        auto answer = std::move(rewarded.pending);
        answer(true);
    }
    static eng::Vec3 At(const eng::Object* o) { return o ? o->LocalPosition() : eng::Vec3{-999, -999, -999}; }
};

TEST_F(RewardWindows, TakingPaysTheSlotsTheAdDoublesThemOrAddsTheThirdPrize)
{
    struct Case
    {
        const char* name;
        ItemType type1, type2;
        int count1, count2;
        bool offer; // the ad adds slot 3 (two Item3 boosters)
        bool ad;
        int coins, booster0, booster1, booster2; // what the wallet gains
        int heard1, heard2, heard3;              // what the caller is told
    };
    const Case cases[] = {
        {"hot-time gift", ItemType::Gold, ItemType::None, 500, 0, false, false, 500, 0, 0, 0, 500, 0, 0},
        {"hot-time gift with the ad", ItemType::Gold, ItemType::None, 500, 0, false, true, 1000, 0, 0, 0, 1000, 0, 0},
        {"star exchange with the ad", ItemType::Item1, ItemType::Item2, 1, 1, false, true, 0, 2, 2, 0, 2, 2, 0},
        {"reward box without the ad", ItemType::Gold, ItemType::None, 3, 0, true, false, 3, 0, 0, 0, 3, 0, 0},
        {"reward box with the ad", ItemType::Gold, ItemType::None, 3, 0, true, true, 3, 0, 0, 2, 3, 0, 2},
        {"gift of coins and a booster", ItemType::Gold, ItemType::Item2, 150, 1, false, false, 150, 0, 1, 0, 150, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int coins = Wallet().GetCoin();
        const int before[3] = {Wallet().GetItemCount(0), Wallet().GetItemCount(1), Wallet().GetItemCount(2)};
        AdRewardWindow* w = OpenBox();
        ASSERT_NE(w, nullptr);
        int calls = 0;
        int heard[3] = {-1, -1, -1};
        w->SetItem("title", "info", c.type1, c.type2, c.count1, c.count2,
                   [&](int a, int b, int d)
                   {
                       ++calls;
                       heard[0] = a;
                       heard[1] = b;
                       heard[2] = d;
                   });
        if (c.offer) w->SetAdItem(ItemType::Item3, 2);
        Reveal(*w);
        EXPECT_EQ(Wallet().GetCoin(), coins) << "nothing is paid before the take";
        if (c.ad) WatchAd(*w);
        w->OnClickRecv();
        w->OnClickRecv(); // a second press while closing pays nothing more
        EXPECT_EQ(Wallet().GetCoin() - coins, c.coins);
        EXPECT_EQ(Wallet().GetItemCount(0) - before[0], c.booster0);
        EXPECT_EQ(Wallet().GetItemCount(1) - before[1], c.booster1);
        EXPECT_EQ(Wallet().GetItemCount(2) - before[2], c.booster2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(heard[0], c.heard1);
        EXPECT_EQ(heard[1], c.heard2);
        EXPECT_EQ(heard[2], c.heard3);
        Frames(40);
        EXPECT_FALSE(wm->IsActive(WindowIds::ad_reward_window));
    }
}

TEST_F(RewardWindows, TheSlotsLandWhereTheRevealAndTheAdPutThem)
{
    // Two rewards side by side; the ad's label shows the doubled counts.
    AdRewardWindow* w = OpenBox();
    ASSERT_NE(w, nullptr);
    w->SetItem("t", "i", ItemType::Item1, ItemType::Item3, 1, 1, nullptr);
    EXPECT_EQ(At(w->m_slot[0]).y, 0.0f);
    Reveal(*w);
    Frames(2);
    EXPECT_TRUE(w->SlotShown(0) && w->SlotShown(1));
    EXPECT_FALSE(w->SlotShown(2));
    EXPECT_EQ(At(w->m_slot[0]).x, -120.0f);
    EXPECT_EQ(At(w->m_slot[1]).x, 120.0f);
    EXPECT_EQ(At(w->m_slot[1]).y, 170.0f);
    EXPECT_EQ(w->m_infoLabel->Text(), "T82");
    EXPECT_EQ(w->m_adItemCount->Text(), "x2");
    WatchAd(*w);
    EXPECT_EQ(w->m_itemLabel[0]->Text(), "x2");
    EXPECT_EQ(At(w->m_RecvBtn).x, 0.0f);
    EXPECT_FALSE(w->m_adsBtn->ActiveSelf());
    wm->Close(w);

    // One reward in the middle; the third-slot offer then puts it left and the prize right.
    w = OpenBox();
    w->SetItem("t", "i", ItemType::Gold, ItemType::None, 4, 0, nullptr);
    w->SetAdItem(ItemType::Item2, 1);
    EXPECT_EQ(w->m_adItemCount->Text(), "x1");
    EXPECT_EQ(At(&w->m_adItemCount->GetObject()).x, 50.0f);
    EXPECT_EQ(w->m_item[2]->sprite, "ui/sprites/window/booster_bomb");
    Reveal(*w);
    Frames(2);
    EXPECT_EQ(At(w->m_slot[0]).x, 0.0f);
    EXPECT_FALSE(w->SlotShown(1));
    EXPECT_EQ(w->m_infoLabel->Text(), "T83");
    WatchAd(*w);
    Frames(10);
    EXPECT_TRUE(w->SlotShown(2));
    EXPECT_EQ(At(w->m_slot[0]).x, -120.0f);
    EXPECT_EQ(At(w->m_slot[2]).x, 120.0f);
    EXPECT_EQ(w->m_itemLabel[0]->Text(), "x4") << "an extra prize does not double the rest";

    // Opened again, the window starts closed with no prize of the last one left over.
    wm->Close(w);
    w = OpenBox();
    EXPECT_EQ(w->GetPhase(), AdRewardWindow::Phase::Closed);
    EXPECT_FALSE(w->isAditem);
    EXPECT_EQ(At(&w->m_adItemCount->GetObject()).x, 0.0f);
    EXPECT_FALSE(w->SlotShown(0));
}

TEST_F(RewardWindows, NoAdReadyShowsTheNoticeAndTheBackKeyThrowsNothingAway)
{
    AdRewardWindow* w = OpenBox();
    ASSERT_NE(w, nullptr);
    w->SetItem("t", "i", ItemType::Gold, ItemType::None, 500, 0, nullptr);
    w->BackButtonClick();
    EXPECT_TRUE(wm->IsActive(WindowIds::ad_reward_window));
    Reveal(*w);
    w->OnClickAd(); // no ad ready
    EXPECT_TRUE(wm->IsActive(WindowIds::notice_window));
    EXPECT_EQ(w->GetPhase(), AdRewardWindow::Phase::Revealed);
    EXPECT_TRUE(w->m_adsBtn->ActiveSelf());
    wm->Close(WindowIds::notice_window);
    // A late or failed ad pays nothing extra.
    rewarded.ready = true;
    w->OnClickAd();
    rewarded.pending(false);
    w->OnClickRecv();
    EXPECT_EQ(Wallet().GetCoin(), 500);

    // Closed by any other way than the take button: nothing is paid.
    w = OpenBox();
    w->SetItem("t", "i", ItemType::Gold, ItemType::None, 500, 0, nullptr);
    w->OnClickRecv(); // still closed: take is not there yet
    Reveal(*w);
    wm->Close(w);
    EXPECT_EQ(Wallet().GetCoin(), 500);
}

TEST_F(RewardWindows, TheHotTimeGiftIsFiveHundredCoinsWithItsOwnTexts)
{
    AdRewardWindow* w = AdRewardWindow::OpenHotTimeGift(*wm, 152, 153, PlayerAssetManager::HOT_TIME_COIN);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_titleLabel->Text(), "T152");
    EXPECT_EQ(w->m_infoLabel->Text(), "T153");
    EXPECT_EQ(w->m_itemType[0], ItemType::Gold);
    EXPECT_EQ(w->m_itemType[1], ItemType::None);
    EXPECT_EQ(w->m_itemLabel[0]->Text(), "x500");
    EXPECT_EQ(w->m_item[0]->sprite, "ui/sprites/window/coin");
}

TEST_F(RewardWindows, TheRewardBoxsPrizeComesOnlyWithTheAdAndABadRowGivesNone)
{
    const struct
    {
        const char* name;
        FreeBox row;
        int coins, booster1; // gained with the ad
    } cases[] = {{"a booster row", {3, 1, "item2", 1, 10, 0, 10, 0}, 3, 1},
                 {"a coin row", {1, 0, "coin", 50, 10, 0, 10, 0}, 53, 0},
                 {"a row without digits", {9, 1, "item", 1, 10, 0, 10, 0}, 3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int coins = Wallet().GetCoin();
        const int booster1 = Wallet().GetItemCount(1);
        AdRewardWindow* w = AdRewardWindow::OpenRewardBox(*wm, 3, FreeBoxPrizeOf(c.row));
        ASSERT_NE(w, nullptr);
        Reveal(*w);
        WatchAd(*w);
        w->OnClickRecv();
        EXPECT_EQ(Wallet().GetCoin() - coins, c.coins);
        EXPECT_EQ(Wallet().GetItemCount(1) - booster1, c.booster1);
        EXPECT_EQ(w->SlotShown(2), c.coins != 3 || c.booster1 != 0);
        Frames(40);
    }
}

TEST_F(RewardWindows, TheDailyGiftPaysNothingWhenItIsNotDue)
{
    // No network time (here: no time service at all) means the day cannot be told: no gift.
    TableDataManager::Instance()->m_DailyReward = {{1, 0, 100}, {2, 1, 0}};
    auto* w = wm->Open<DailyRewardWindow>(WindowIds::daily_reward_window, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Wallet().GetCoin(), 0);
    EXPECT_EQ(Wallet().GetItemCount(0), 2); // a new player's stock
    EXPECT_FALSE(w->LastGrant().granted);
    EXPECT_EQ(w->m_title->Text(), "T119");
    EXPECT_EQ(w->m_button->Text(), "T10");
    EXPECT_FALSE(w->m_dailyRewardSpr->GetObject().ActiveSelf());
    w->BackButtonClick();
    Frames(30);
    EXPECT_FALSE(wm->IsActive(WindowIds::daily_reward_window));
}

} // namespace
} // namespace m3::test
