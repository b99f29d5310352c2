// The world map's top bar on its shipped layout, with the shop, piggy-bank and remove-ads windows it opens and the
// sandbox store behind them: what the read-outs say, the count-up, the buttons, the star exchange, and that a
// purchase is credited only when the store reports success.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/NumberText.h"
#include "core/TableDataManager.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"
#include "engine/ui/UiText.h"
#include "services/LocalShellServices.h"
#include "services/SandboxStore.h"
#include "ui/flow/GameWalletDisplays.h"
#include "ui/flow/WorldMapUI.h"
#include "ui/widgets/ScaleAnimator.h"
#include "ui/widgets/WidgetComponents.h"
#include "ui/windows/AdRemoveWindow.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/ReservesCoinWindow.h"
#include "ui/windows/ShopFixture.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/StoreWindow.h"

namespace m3::test
{
namespace
{

using W = WindowIds;

// Adds the map bar to the shop fixture and connects it to the wallet. The game reports wallet
// changes to the displays object, which passes them on to the bar and the windows, so a test can
// change the wallet or finish a purchase and then read the bar's labels.
class MapBar : public ShopFixture
{
protected:
    eng::Resources resources{{{}, {}, std::filesystem::path(M3_SOURCE_DIR) / "assets"}};
    eng::TemplateLoader loader;
    // Optional because it is built from the resources and the loader, and only once the loader
    // knows the component types.
    std::optional<eng::UiLayouts> uiLayouts;
    std::unique_ptr<GameWalletDisplays> displays;
    // Hands out the numbers a test has pushed, in that order, which makes the star exchange's
    // choice of boosters predictable.
    eng::ScriptedRandom draws;
    WorldMapUI* bar = nullptr;

    // The base set-up runs first because the scene, game and window manager used below come from
    // it. Both sets of components must be registered before Build instantiates a layout that
    // contains them.
    void SetUp() override
    {
        ShopFixture::SetUp();
        Ship({"ad_free_window", "reserves_coin_window", "ad_reward_window"});
        eng::RegisterUiComponents(loader);
        RegisterWidgetComponents(loader);
        uiLayouts.emplace(resources, loader);
        bar = WorldMapUI::Build(scene, *uiLayouts, nullptr, nullptr);
        ASSERT_NE(bar, nullptr);
        bar->game = game;
        bar->windows = wm;
        bar->random = &draws;
        displays = std::make_unique<GameWalletDisplays>(*game);
        displays->bar = bar;
        displays->windows = wm;
        game->walletDisplays = displays.get();
    }
    void TearDown() override
    {
        // The game holds a bare pointer to an object this fixture owns, so the link is cut before
        // the base fixture takes down the rest.
        game->walletDisplays = nullptr;
        ShopFixture::TearDown();
    }
    GameData& Data() { return game->m_GameData; }
    // The path is relative to the bar's own object. A missing button is reported as a failure, but
    // the assertion only leaves this helper, and the calling test carries on.
    void Click(std::string_view path)
    {
        eng::Object* o = bar->GetObject().FindChild(path);
        auto* b = o ? o->Get<eng::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    // A null object or one without an animator reads as not pulsing, so only a true result shows
    // that the animation is there.
    static bool Pulsing(const eng::Object* o)
    {
        const auto* pulse = o ? o->Get<ScaleAnimator>() : nullptr;
        return pulse && pulse->IsPlaying();
    }
};

TEST_F(MapBar, TheReadOutsShowTheWalletAndPulseOnlyWhatCanBeTaken)
{
    struct Case
    {
        int coins, stars, exchanges, reserve;
        const char *coinText, *starText, *reserveText;
        bool piggyPulse, giftPulse;
    };
    // The star text sets the stars held against the price of the next exchange, which rises with
    // the exchanges made: 5 after none, 7 after one, 30 after three. The gift pulses once the
    // price is covered, so 1,234 of 7 does and 29 of 30 does not. The piggy bank pulses at 3,000,
    // where its text also drops the limit.
    for (const Case c : {Case{0, 4, 0, 2999, "0", "4/5", "2,999/3,000", false, false},
                         Case{12345, 1234, 1, 3000, "12,345", "1,234/7", "3,000", true, true},
                         Case{7, 29, 3, 0, "7", "29/30", "0/3,000", false, false}})
    {
        Data().gameAsset.MyGold = c.coins;
        Data().gameAsset.MyStar = c.stars;
        Data().gameAsset.ExchangesStar = c.exchanges;
        Data().gameAsset.MyReservesGold = c.reserve;
        bar->UpdateAssets();
        EXPECT_EQ(bar->m_myCoin->Text(), c.coinText);
        EXPECT_EQ(bar->m_myStar->Text(), c.starText);
        EXPECT_EQ(bar->m_reservesCoin->Text(), c.reserveText);
        EXPECT_EQ(Pulsing(bar->m_reserveGoinTween), c.piggyPulse) << c.reserve;
        EXPECT_EQ(Pulsing(bar->m_statGiftTween), c.giftPulse) << c.stars;
    }
}

TEST_F(MapBar, AGainOnTheMapCountsUpFromTheOldTotalThenShowsTheNewOneWithSeparators)
{
    Data().gameAsset.MyGold = 1000;
    bar->UpdateAssets();
    game->Wallet()->AddCoin(450, true); // 50 a frame: nine frames
    // The first step of 50 is shown by the call itself, before any frame. A running count is
    // written without separators and in its own text size.
    EXPECT_EQ(bar->m_myCoin->Text(), "1050");
    EXPECT_EQ(bar->m_myCoin->style.sizePx, WorldMapUI::kCountingSize);
    bar->UpdateAssets(); // a refresh while it counts leaves the count alone
    EXPECT_EQ(bar->m_myCoin->Text(), "1050");
    // 1050 plus eight steps of 50 reaches the total of 1450.
    Frames(8);
    EXPECT_EQ(bar->m_myCoin->Text(), "1450");
    Frames(1);
    EXPECT_EQ(bar->m_myCoin->Text(), "1450"); // the last step stays a frame
    Frames(1);
    EXPECT_EQ(bar->m_myCoin->Text(), "1,450");
    EXPECT_EQ(bar->m_myCoin->style.sizePx, WorldMapUI::kRestSize);
}

TEST_F(MapBar, TheButtonsOpenTheirWindows)
{
    const std::pair<const char*, W> cases[] = {
        {"SafeArea/TopBar/Coins/OnClickCoinPlus", W::shop_window},
        {"SafeArea/TopBar/Piggy/OnClickReservesCoin", W::reserves_coin_window},
        {"SafeArea/OnClickAdRmove", W::ad_free_window},
    };
    for (const auto& [path, id] : cases)
    {
        Click(path);
        EXPECT_TRUE(wm->IsActive(id)) << path;
        wm->Close(wm->GetWindow<BaseWindow>(id));
        // Gives the window time to finish closing before it is checked.
        Frames(30);
        EXPECT_FALSE(wm->IsActive(id)) << path;
    }
}

TEST_F(MapBar, ACoinPackBoughtInTheShopFromTheCoinButtonCountsUpInTheBar)
{
    Data().gameAsset.MyGold = 100;
    bar->UpdateAssets();
    Click("SafeArea/TopBar/Coins/OnClickCoinPlus");
    auto* shop = wm->GetWindow<ShopWindow>(W::shop_window);
    ASSERT_TRUE(shop && wm->IsActive(W::shop_window));
    // Buying has two halves: this call only places the order, and Confirm lets the sandbox store
    // answer it. The coins may move in the second half only.
    shop->BuyRow(tables->m_ShopList[1]);     // gold_1: 500 coins
    EXPECT_EQ(bar->m_myCoin->Text(), "100"); // nothing before the store answers
    Confirm();
    EXPECT_EQ(Data().gameAsset.MyGold, 600);
    EXPECT_EQ(bar->m_myCoin->Text(), "600");
    // The shop's own read-out has to follow the same credit as the bar, 100 + 500.
    EXPECT_EQ(shop->m_nowGold->Text(), "600");
}

TEST_F(MapBar, TheStarExchangeOffersTwoDifferentBoostersAndPaysItsStarsOnlyWhenTaken)
{
    Data().gameAsset.MyStar = 4; // one short of the first exchange
    Click("SafeArea/TopBar/Stars/OnClickExchangesStar");
    EXPECT_FALSE(wm->IsActive(W::ad_reward_window));

    Data().gameAsset.MyStar = 6;
    // The first number picks booster 1. The next two repeat it and are thrown away, and the 2 is
    // accepted as the second booster.
    for (int v : {1, 1, 1, 2}) // the second booster is drawn again until it differs
        draws.PushInt(v);
    Click("SafeArea/TopBar/Stars/OnClickExchangesStar");
    auto* gift = wm->GetWindow<AdRewardWindow>(W::ad_reward_window);
    ASSERT_TRUE(gift && wm->IsActive(W::ad_reward_window));
    EXPECT_EQ(bar->m_exchangesItme0, 1);
    EXPECT_EQ(bar->m_exchangesItme1, 2);
    // The drawn numbers count from zero and the item types from one, so 1 is Item2 and 2 is Item3.
    // The same zero-based numbers index MyItemCnt below.
    EXPECT_EQ(gift->m_itemType[0], AdRewardWindow::ItemType::Item2);
    EXPECT_EQ(gift->m_itemType[1], AdRewardWindow::ItemType::Item3);

    gift->OnClickOpen();
    // The reveal takes a number of frames that the test does not fix. The limit of 240 keeps a
    // reveal that never ends from hanging the test, and the assertion after the loop reports it.
    for (int i = 0; i < 240 && gift->GetPhase() != AdRewardWindow::Phase::Revealed; ++i)
        Frames(1);
    ASSERT_EQ(gift->GetPhase(), AdRewardWindow::Phase::Revealed);
    EXPECT_EQ(Data().gameAsset.MyStar, 6); // not paid before the take
    // A copy, taken before the boosters are handed over, to compare with afterwards.
    const std::vector<int> boosters = Data().gameAsset.MyItemCnt;
    gift->OnClickRecv();
    // The first exchange costs five of the six stars. That raises the next price to 7, hence the
    // "1/7" below.
    EXPECT_EQ(Data().gameAsset.MyStar, 1);
    EXPECT_EQ(Data().gameAsset.ExchangesStar, 1);
    EXPECT_EQ(Data().gameAsset.MyItemCnt[1], boosters[1] + 1);
    EXPECT_EQ(Data().gameAsset.MyItemCnt[2], boosters[2] + 1);
    // -1 means that no drawn booster is waiting to be taken.
    EXPECT_EQ(bar->m_exchangesItme0, -1);
    EXPECT_EQ(bar->m_myStar->Text(), "1/7");
}

TEST_F(MapBar, TheRemoveAdsButtonHidesOnceTheAdFreeStateIsBoughtAndOnlyThen)
{
    LocalShellServices shell;
    game->services = &shell;
    // Switching the bar off and on makes it look at the ad-free state again, now with the services
    // in place.
    bar->GetObject().SetActive(false);
    bar->GetObject().SetActive(true);
    ASSERT_TRUE(bar->m_adRemoveBtn->ActiveSelf());
    // Success comes last because it hides the button that every round clicks. The first two rounds
    // must leave it visible.
    for (const PurchaseResult outcome : {PurchaseResult::Failure, PurchaseResult::Cancel, PurchaseResult::Success})
    {
        sandbox->outcome = outcome;
        Click("SafeArea/OnClickAdRmove");
        auto* offer = wm->GetWindow<AdRemoveWindow>(W::ad_free_window);
        ASSERT_TRUE(offer && wm->IsActive(W::ad_free_window));
        EXPECT_EQ(offer->m_btnLabel->Text(), tables->m_ShopList[7].price);
        offer->okbtnclick();
        Confirm();
        const bool bought = outcome == PurchaseResult::Success;
        EXPECT_EQ(Data().IsAdFree(), bought);
        EXPECT_EQ(bar->m_adRemoveBtn->ActiveSelf(), !bought);
    }
    // Read back from the store, so the purchase has been saved and not just set in memory.
    EXPECT_TRUE(GameData::LoadData(prefs)->IsAdFree());
    // One request after three attempts: the failed and the cancelled purchase ask for no cloud
    // copy.
    EXPECT_EQ(shell.requests, std::vector<std::string>{"SaveToCloudQuietly"}); // the purchase goes to the cloud copy
    // The shell is a local of this test, so the game must let go of it before it is destroyed.
    game->services = nullptr;
    bar->GetObject().SetActive(false); // a later visit keeps it hidden
    bar->GetObject().SetActive(true);
    EXPECT_FALSE(bar->m_adRemoveBtn->ActiveSelf());
}

TEST_F(MapBar, TheHotTimeMarkFollowsShopEvent)
{
    eng::Object* mark = bar->m_shopEventIcon;
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->ActiveSelf());
    // The first value is passed in and the second is the expected state. Repeating true checks
    // that a second call keeps the mark shown and pulsing rather than toggling it.
    const std::pair<bool, bool> steps[] = {{false, false}, {true, true}, {true, true}, {false, false}};
    for (const auto& [hot, shown] : steps)
    {
        bar->ShopEvent(hot);
        EXPECT_EQ(mark->ActiveSelf(), shown);
        EXPECT_EQ(Pulsing(mark), shown);
    }
}

// The piggy bank: not full, the break is disabled and says how far it is; full, breaking it is a purchase that
// empties the bank and pays 3,000 coins only when the store reports success.
TEST_F(MapBar, ThePiggyBankBreaksOnlyWhenFullAndPaysOnlyOnSuccess)
{
    struct Case
    {
        int reserve;
        const char* count;
        bool enabled;
        const char* notice;
    };
    for (const Case c : {Case{2999, "2,999 / 3,000", false, "T272"}, Case{3000, "3,000", true, "T271"}})
    {
        Data().gameAsset.MyReservesGold = c.reserve;
        Click("SafeArea/TopBar/Piggy/OnClickReservesCoin");
        auto* piggy = wm->GetWindow<ReservesCoinWindow>(W::reserves_coin_window);
        ASSERT_TRUE(piggy && wm->IsActive(W::reserves_coin_window));
        EXPECT_EQ(piggy->m_CoinLabel->Text(), c.count);
        EXPECT_EQ(piggy->BreakEnabled(), c.enabled);
        EXPECT_EQ(piggy->m_noticLabel->Text(), c.notice);
        EXPECT_EQ(piggy->m_btnLabel->Text(), tables->m_ShopList[11].price);
        // The full bank's window is left open on purpose: the purchase rounds below start from it
        // and click the piggy button only when an earlier round has closed it.
        if (!c.enabled) wm->Close(piggy);
        Frames(30);
    }
    auto* piggy = wm->GetWindow<ReservesCoinWindow>(W::reserves_coin_window);
    for (const PurchaseResult outcome : {PurchaseResult::Cancel, PurchaseResult::Failure, PurchaseResult::Success})
    {
        sandbox->outcome = outcome;
        // Read afresh in each round, so the check measures what that purchase alone paid.
        const int coins = Data().gameAsset.MyGold;
        if (!wm->IsActive(W::reserves_coin_window)) Click("SafeArea/TopBar/Piggy/OnClickReservesCoin");
        piggy->ButtonClick();
        Confirm();
        // The window closes whatever the store answers; only the bank and the coins depend on the
        // outcome.
        EXPECT_FALSE(wm->IsActive(W::reserves_coin_window));
        const bool bought = outcome == PurchaseResult::Success;
        EXPECT_EQ(Data().gameAsset.MyReservesGold, bought ? 0 : 3000);
        EXPECT_EQ(Data().gameAsset.MyGold, coins + (bought ? 3000 : 0));
    }
    Frames(30);
    // The separator shows that the count has come to rest, since a running one is written without
    // it.
    EXPECT_EQ(bar->m_myCoin->Text(), "3,000");
    EXPECT_EQ(bar->m_reservesCoin->Text(), "0/3,000");
}

} // namespace
} // namespace m3::test
