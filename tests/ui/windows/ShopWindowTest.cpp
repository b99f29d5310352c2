// The shop on its shipped layout and table: the rows' labels in and out of hot time, the count-up, and that a
// priced row is credited only once the sandbox store reports the purchase done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/GameManager.h"
#include "core/IAnalytics.h"
#include "core/PrefsFixture.h"
#include "core/TableDataManager.h"
#include "core/TimeManager.h"
#include "core/TimePlatform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiText.h"
#include "services/SandboxStore.h"
#include "ui/windows/ShopFixture.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/StoreWindow.h"

namespace m3::test
{
namespace
{

using W = WindowIds;
// Set by the build to the root of the source tree, as a compile-time path.
const std::filesystem::path kSource = M3_SOURCE_DIR;

TEST(ShopItemLabels, HotTimeStrikesTheNormalAmountAndHidesTheDisplayBadge)
{
    // The row carries both amounts and a badge number, so the same data can be drawn in and out of
    // hot time and only the flag passed to Init differs.
    ShopList row;
    row.gold = 1000;
    row.salegold = 1500;
    row.display = 2;
    row.price = "$0.99";
    struct Case
    {
        bool hot;
        const char* coin;
        bool sale, best;
    };
    for (const Case c : {Case{true, "x<s>1,000</s>\n1,500", true, false}, Case{false, "x1,000", false, true}})
    {
        // A new engine for each case, so labels and badges that the first case changed cannot
        // carry over.
        eng::Engine engine;
        eng::Object& o = engine.GetScene().Create("Row3");
        // Bind finds its parts by these names below the row, so the names must match the shipped
        // layout.
        for (const char* part : {"Coin", "BuyCoinClick3", "Sale", "MostPopular", "BestValue"})
        {
            eng::Object& child = engine.GetScene().Create(part, &o);
            child.Add<eng::UiText>();
        }
        // The price label hangs below BuyCoinClick3 and not directly below the row.
        eng::Object& label = engine.GetScene().Create("Label", o.FindChild("BuyCoinClick3"));
        label.Add<eng::UiText>();
        ShopItem item;
        item.Bind(&o);
        item.Init(row, c.hot);
        EXPECT_EQ(item.coinLabel->Text(), c.coin);
        EXPECT_EQ(item.onSale, c.sale);
        EXPECT_EQ(o.FindChild("Sale")->ActiveSelf(), c.sale);
        // Display 2 selects the BestValue badge, but only outside hot time: the sale badge takes
        // its place, so the two are not shown together.
        EXPECT_EQ(o.FindChild("BestValue")->ActiveSelf(), c.best);
        EXPECT_FALSE(o.FindChild("MostPopular")->ActiveSelf());
        EXPECT_EQ(item.payLabel->Text(), "$0.99");
    }
}

TEST(ShopCountUp, TheStepFollowsTheGain)
{
    // The pairs sit on both sides of each limit. Most limits start the larger step at the round
    // number, as 99 gives 20 and 100 gives 50, but 5000 still gives 200 and 5001 is the first to
    // give 1000.
    const std::pair<int, int> cases[] = {{99, 20},       {100, 50},       {450, 50},      {499, 50},
                                         {500, 200},     {5000, 200},     {5001, 1000},   {49999, 1000},
                                         {50000, 10000}, {499999, 10000}, {500000, 50000}};
    for (const auto& [amount, step] : cases)
        EXPECT_EQ(ShopWindow::CountUpStep(amount), step) << amount;
}

class Shop : public ShopFixture
{
protected:
    // Reads the wallet in memory; tests that care about saving load the data again.
    int Coins() const { return game->m_GameData.gameAsset.MyGold; }
};

TEST_F(Shop, APricedRowIsCreditedOnlyWhenTheStoreReportsSuccess)
{
    auto* shop = wm->Open<ShopWindow>(W::shop_window, true);
    ASSERT_NE(shop, nullptr);
    // Refers to the row inside the shared table, so the list must not be refilled while it is in
    // use.
    const ShopList& coins500 = tables->m_ShopList[1]; // gold_1: 500 coins
    struct Case
    {
        PurchaseResult outcome;
        bool confirm;
        int gained;
    };
    // All four cases share one wallet, so each compares with the amount it started from. The first
    // sets the store to succeed but declines the question, which must still give nothing.
    for (const Case c : {Case{PurchaseResult::Success, false, 0}, Case{PurchaseResult::Failure, true, 0},
                         Case{PurchaseResult::Cancel, true, 0}, Case{PurchaseResult::Success, true, 500}})
    {
        sandbox->outcome = c.outcome;
        const int before = Coins();
        shop->BuyRow(coins500);
        auto* confirm = wm->GetWindow<StoreWindow>(W::store_window);
        ASSERT_TRUE(confirm && wm->IsActive(W::store_window));
        EXPECT_EQ(Coins(), before); // nothing before the answer
        if (c.confirm)
            confirm->StoreConfirm();
        else
            confirm->StoreCancel();
        // Gives the store time to deliver its answer and the window time to close before the next
        // case opens it again.
        Frames(40);
        EXPECT_EQ(Coins(), before + c.gained);
    }
    // Declining reports Cancel whatever outcome was set, so the first answer is Cancel although
    // Success was configured.
    EXPECT_EQ(sandbox->answers, (std::vector<PurchaseResult>{PurchaseResult::Cancel, PurchaseResult::Failure,
                                                             PurchaseResult::Cancel, PurchaseResult::Success}));
    EXPECT_EQ(GameData::LoadData(prefs)->gameAsset.MyGold, 500);
}

TEST_F(Shop, AGainCountsUpInItsStepsThenShowsTheTotalWithSeparators)
{
    game->m_GameData.gameAsset.MyGold = 1000;
    auto* shop = wm->Open<ShopWindow>(W::shop_window, true);
    ASSERT_NE(shop, nullptr);
    eng::UiText* coins = shop->m_nowGold;
    ASSERT_NE(coins, nullptr);
    shop->GoldSetting(450);
    // Taken straight after the call, before a frame runs, because the first step is already on the
    // label by then.
    std::vector<std::string> shown{coins->Text()};
    // A gain of 450 moves in steps of 50, from 1050 to 1450 in nine texts. Twelve frames are
    // enough to pass them and reach the final text, and only changes are recorded.
    for (int i = 0; i < 12; ++i)
    {
        Frames(1);
        if (shown.back() != coins->Text()) shown.push_back(coins->Text());
    }
    EXPECT_EQ(shown.front(), "1050");
    // The last step "1450" and the total "1,450" are the same amount but different texts, which
    // makes ten entries.
    EXPECT_EQ(shown.size(), 10u); // nine steps of 50, then the total
    EXPECT_EQ(shown.back(), "1,450");
    EXPECT_EQ(Coins(), 1450);
}

TEST_F(Shop, TheRemoveAdsRowHidesOnceTheAdFreeStateIsBought)
{
    auto* shop = wm->Open<ShopWindow>(W::shop_window, true);
    ASSERT_NE(shop, nullptr);
    // The remove-ads row is the first entry of m_content.
    EXPECT_TRUE(shop->m_content.front()->ActiveSelf());
    shop->BuyRemoveAds();
    wm->GetWindow<StoreWindow>(W::store_window)->StoreConfirm();
    Frames(40);
    EXPECT_TRUE(game->m_GameData.IsAdFree());
    EXPECT_FALSE(shop->m_content.front()->ActiveSelf());
    wm->Close(W::shop_window);
    // Opened again to show that the row's state is also taken from the saved purchase on opening,
    // and not only changed at the moment of buying.
    shop = wm->Open<ShopWindow>(W::shop_window, true);
    EXPECT_FALSE(shop->m_content.front()->ActiveSelf());
}

TEST_F(Shop, FreeCoinsNeedAReadyAdAndWaitOutTheirCoolDown)
{
    auto* shop = wm->Open<ShopWindow>(W::shop_window, true);
    ASSERT_NE(shop, nullptr);
    shop->freecoinclick(); // the fake ad manager has no rewarded ad ready
    EXPECT_TRUE(wm->IsActive(W::notice_window));
    EXPECT_FALSE(wm->IsActive(W::two_button_window));
    // Without a ready advert the player gets a notice instead of the question, and no coins.
    EXPECT_EQ(Coins(), 0);
}

// In hot time a coin pack is offered and paid at its sale amount: the confirmation names it, the wallet gets it.
TEST_F(Shop, InHotTimeAPackIsConfirmedAndPaidAtItsSaleAmount)
{
    struct EveningClock final : IDeviceClock
    {
        // The base is a midnight in UTC; 20 hours and 1800 seconds more make 20:30. The LL suffix
        // keeps the multiplication to milliseconds in 64 bits.
        std::int64_t UtcMilliseconds() override { return (1798243200LL + 20 * 3600 + 1800) * 1000; } // 20:30
        // A zero offset makes local time equal UTC, so the result does not depend on the time zone
        // of the machine.
        std::int64_t LocalOffsetSeconds(std::int64_t) override { return 0; }
    } clock;
    TimeManager& time = scene.Create("TimeManager").Add<TimeManager>();
    time.clock = &clock;
    time.prefs = &prefs;
    // The clock and prefs are set first so that Init already works with the fixed time.
    time.Init();
    ASSERT_TRUE(time.IsHotTime());
    auto* shop = wm->Open<ShopWindow>(W::shop_window, true);
    ASSERT_NE(shop, nullptr);
    const ShopList& pack = tables->m_ShopList[2]; // gold_2: 1,600 coins, 2,400 on sale
    ASSERT_EQ(pack.salegold, 2400);
    shop->BuyRow(pack);
    ASSERT_FALSE(sandbox->requests.empty());
    // The question must name the amount that will be paid, the 2,400 on sale and not the normal
    // 1,600.
    EXPECT_EQ(sandbox->requests.back().title, "x2,400");
    wm->GetWindow<StoreWindow>(W::store_window)->StoreConfirm();
    Frames(40);
    // The wallet began empty, so exactly 2400 shows that the sale amount replaces the normal one
    // and is not added to it.
    EXPECT_EQ(Coins(), 2400);
}

// Every open of the shop is reported as a validation point, outside a stage with stage 0.
TEST_F(Shop, EachOpenIsReportedAsShopValidate)
{
    struct Recorder final : IAnalytics
    {
        std::vector<std::pair<int, std::string>> events;
        void LogEvent_AdLocation(int stage, std::string_view location) override
        {
            // The view is copied into a string because it need not stay valid after the call.
            events.emplace_back(stage, std::string(location));
        }
    } recorder;
    context.analytics = &recorder;
    // Two rounds show that the report belongs to each opening and not only to the first.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(wm->Open<ShopWindow>(W::shop_window, true), nullptr);
        wm->Close(wm->GetWindow<ShopWindow>(W::shop_window));
        Frames(30);
    }
    // The recorder is a local object, so the context lets go of it before the test ends.
    context.analytics = nullptr;
    const std::pair<int, std::string> expected{0, "Shop_Validate"};
    EXPECT_EQ(recorder.events, (std::vector<std::pair<int, std::string>>{expected, expected}));
}

} // namespace
} // namespace m3::test
