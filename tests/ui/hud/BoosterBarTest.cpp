/*
 * Drives the booster bar of a head-up display built from its real layout, against a match running
 * headless in PlayHarness. The fixture wires the display to two fakes: one answers for stock,
 * covers and windows, the other for ads. Tests set the fakes' fields, act through the display's
 * own methods, step the harness by hand, then read back display state, match state and the fakes'
 * records. Tests that need pieces on the board call Start first, while those that check badges,
 * banners or the top bar work without a map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "abilities/AbilityManager.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/IAdManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"
#include "ui/hud/IHudServices.h"
#include "ui/hud/UI_ThreeMatch.h"

namespace
{

using m3::StepType;
using m3::TouchState;
using CashItem = m3::UI_ThreeMatch::CashItem;

// Ad manager whose answers come from public fields the test may change midway. It counts the calls
// made to it, so a test can tell a retry from a single request.
class FakeAds final : public m3::IAdManager
{
public:
    [[nodiscard]] bool IsShowAd() const override { return false; }
    [[nodiscard]] bool IsInterstitial() const override { return false; }
    void ShowInterstitial(std::function<void()>) override {}
    [[nodiscard]] bool IsAdRewardedReady() const override { return rewardedReady; }
    void ShowRewardedVideo(std::string_view placement, std::function<void(bool)> onResult) override
    {
        // The placement is recorded before the callback runs, and the callback runs inside this
        // call. The caller therefore has its result, watched or closed early, before
        // ShowRewardedVideo returns.
        shown.emplace_back(placement);
        if (onResult) onResult(watchToEnd);
    }
    void LoadRewardedVideo() override { ++loads; }
    [[nodiscard]] bool IsBannerTopReady() const override
    {
        // Counting happens inside a const query, which is why bannerChecks is mutable. The banner
        // test relies on this number to prove how many times the display polled.
        ++bannerChecks;
        return bannerReady;
    }
    [[nodiscard]] bool Banner_Top_Show() override
    {
        ++bannerShows;
        return bannerReady;
    }
    void Banner_Top_Hide() override { ++bannerHides; }

    bool rewardedReady = false;
    bool watchToEnd = true;
    bool bannerReady = false;
    int loads = 0;
    mutable int bannerChecks = 0;
    int bannerShows = 0;
    int bannerHides = 0;
    std::vector<std::string> shown;
};

// Stands in for stock, covers and windows. Windows are not built: opening one appends a line of
// text to opened, so tests can compare both the order and the arguments.
class FakeHudServices final : public m3::IHudServices
{
public:
    // at() throws for a slot outside 0 to 2, so a wrong booster index fails the test instead of
    // reading past the array.
    [[nodiscard]] int GetItemCount(int item) const override { return stock.at(static_cast<std::size_t>(item)); }
    [[nodiscard]] bool SubItem(int item, int n) override
    {
        int& s = stock.at(static_cast<std::size_t>(item));
        // A withdrawal is all or nothing. With a stock of 2, taking 1 leaves 1; with a stock of 0,
        // taking 1 returns false and leaves 0.
        if (n > s) return false;
        s -= n;
        return true;
    }
    [[nodiscard]] bool IsCovered(int item) const override { return covers.at(static_cast<std::size_t>(item)); }
    void SetItemCover(int item, bool covered) override { covers.at(static_cast<std::size_t>(item)) = covered; }
    [[nodiscard]] bool IsAdFree() const override { return adFree; }
    [[nodiscard]] m3::IAdManager* Ads() const override { return ads; }
    [[nodiscard]] bool WindowLocksTouch() const override { return false; }
    void OpenPauseWindow() override { opened.emplace_back("pause_window"); }
    void OpenItemBuyWindow(int item) override { opened.push_back("item_buy_window " + std::to_string(item)); }
    void OpenNotice(int textId) override { opened.push_back("notice_window " + std::to_string(textId)); }
    void OpenTwoButton(int title, int body, int, const std::string& icon, std::function<void()> ok) override
    {
        opened.push_back("two_button_window " + std::to_string(title) + " " + std::to_string(body) + " " + icon);
        // The confirm action is kept, not run, so a test presses OK by calling okAction when it
        // chooses. The next two-button or one-button window replaces it, so okAction belongs to
        // the window opened last.
        okAction = std::move(ok);
    }
    void OpenOneButton(int title, int body, int, const std::string& icon, std::function<void()> ok) override
    {
        opened.push_back("one_button_window " + std::to_string(title) + " " + std::to_string(body) + " " + icon);
        okAction = std::move(ok);
    }
    [[nodiscard]] std::vector<m3::FreeBox>* FreeBoxRows() override { return nullptr; }
    void OpenRewardBox(int, const m3::FreeBoxPrize&) override {}

    // Indexed by slot: 0 is the Hammer, 1 the Bomb and 2 the Lightning, the same numbers as the
    // CashItem values cast to int.
    std::array<int, 3> stock{2, 2, 2};
    std::array<bool, 3> covers{false, false, false};
    bool adFree = false;
    m3::IAdManager* ads = nullptr;
    int saves = 0;
    std::vector<std::string> opened;
    // Empty until a window with a confirm button has been opened; calling it before that throws
    // std::bad_function_call.
    std::function<void()> okAction;
};

// The shipped head-up display over a real headless play: the booster bar drives the real match manager and
// abilities.
class BoosterBar : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so tests may use root and hud
    // without checking them.
    void SetUp() override
    {
        eng::RegisterUiComponents(m_loader);
        const eng::UiLayouts layouts(m_resources, m_loader);
        auto made = layouts.Instantiate(h.Scene(), "ui/UI_ThreeMatch", nullptr);
        ASSERT_TRUE(made) << made.Error().message;
        root = made.Value();
        root->Get<eng::Canvas>()->SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 4.8f));
        hud = &h.Scene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
        // Texts become their own id, so id 288 reads "t288" and no text table has to be loaded.
        hud->localize = [](int id) { return "t" + std::to_string(id); };
        hud->sound = [this](std::string_view clip) { sounds.emplace_back(clip); };
        hud->services = &services;
        hud->Build(*root);
        hud->StartUI();
        root->Get<eng::Canvas>()->Layout();
        // The match and its abilities are joined after the first StartUI. A test that wants
        // StartUI to take the match into account has to call it again, as the editor button's test
        // does.
        hud->match = &h.Match();
        hud->abilities = h.Play().abilities;
        // Points the match manager at this display, so what the match reports during play reaches
        // the object under test.
        h.Match().m_ui = hud;
        services.ads = &ads;
    }
    void Start()
    {
        // Each row continues the R G B Y cycle one place further on, so no two neighbours share a
        // colour. Nothing matches by itself and the board can come to rest in Wait at once.
        ASSERT_TRUE(h.StartMap("R G B Y R G\n"
                               "G B Y R G B\n"
                               "B Y R G B Y\n"
                               "Y R G B Y R\n"
                               "R G B Y R G\n"
                               "G B Y R G B\n"));
        ASSERT_TRUE(h.InWait());
    }
    [[nodiscard]] int Sibling(const eng::Object* o) const { return o->SiblingIndex(); }
    // Waits for both the display's booster animation and the board, up to 900 steps. Either alone
    // is not enough: the board may still be in Wait while the animation plays, before the ability
    // has struck.
    [[nodiscard]] bool UsesSettled()
    {
        return h.RunUntil([&] { return !hud->CashItemUseRunning() && h.InWait(); }, 900);
    }

    test::PlayHarness h;
    eng::TemplateLoader m_loader;
    const eng::Resources m_resources{{{}, {}, M3_SOURCE_DIR "/assets"}};
    eng::Object* root = nullptr;
    m3::UI_ThreeMatch* hud = nullptr;
    FakeHudServices services;
    FakeAds ads;
    std::vector<std::string> sounds;
};

TEST_F(BoosterBar, ArmingFollowsStepStockAndWhatIsArmed)
{
    Start();
    struct Case
    {
        const char* name;
        StepType step;
        CashItem armedBefore;
        int pressed; // slot index
        int stock;
        CashItem armedAfter;
        bool buyWindow;
    };
    const Case cases[] = {
        {"arms in Wait with stock", StepType::Wait, CashItem::None, 0, 2, CashItem::Hammer, false},
        {"refused outside Wait", StepType::Matching, CashItem::None, 1, 2, CashItem::None, false},
        {"no stock opens the buy window", StepType::Wait, CashItem::None, 2, 0, CashItem::None, true},
        {"pressing the armed one disarms", StepType::Wait, CashItem::Bomb, 1, 2, CashItem::None, false},
        {"another one arms over the first", StepType::Wait, CashItem::Hammer, 2, 2, CashItem::Lightning, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left armed, so each row starts from None with the overlay
        // hidden.
        hud->OnClickItemBlock();
        services.opened.clear();
        services.stock.fill(2);
        // Arming comes before the stock and step of the case are set, so that only the press
        // itself meets those conditions.
        if (c.armedBefore != CashItem::None) hud->CashItemSelect(c.armedBefore);
        services.stock[static_cast<std::size_t>(c.pressed)] = c.stock;
        h.Match().m_StepType = c.step;
        hud->ButtonClick(*hud->CashItemSlot(c.pressed));
        // Back to Wait before the checks, so the forced step does not leak into the next case.
        h.Match().m_StepType = StepType::Wait;

        EXPECT_EQ(hud->SelectedCashItem(), c.armedAfter);
        const bool armed = c.armedAfter != CashItem::None;
        EXPECT_EQ(hud->BlockShown(), armed);
        EXPECT_EQ(h.Match().m_TouchState, armed ? TouchState::CashItemUse : TouchState::Switching);
        EXPECT_EQ(services.opened.size(), c.buyWindow ? 1u : 0u);
        if (c.buyWindow)
        {
            EXPECT_EQ(services.opened[0], "item_buy_window 2");
        }
        if (armed)
        {
            // The armed slot is lit in front of the overlay.
            EXPECT_GT(Sibling(hud->CashItemSlot(static_cast<int>(c.armedAfter))), Sibling(hud->Block()));
        }
        else
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_LT(Sibling(hud->CashItemSlot(i)), Sibling(hud->Block())) << "slot " << i;
        }
    }
    // Arming one then another: both stay in front until the overlay is next hidden.
    hud->OnClickItemBlock();
    // This is why the loop above looks only at the armed slot in its armed branch: after Hammer
    // then Lightning, the Hammer's slot is still in front although it is no longer selected.
    hud->CashItemSelect(CashItem::Hammer);
    hud->CashItemSelect(CashItem::Bomb);
    EXPECT_GT(Sibling(hud->CashItemSlot(0)), Sibling(hud->Block()));
    EXPECT_GT(Sibling(hud->CashItemSlot(1)), Sibling(hud->Block()));
    EXPECT_LT(Sibling(hud->CashItemSlot(2)), Sibling(hud->Block()));
}

TEST_F(BoosterBar, TheOverlayDisarmsAtAnyStepAndDropsAJellyMonThrow)
{
    Start();
    hud->CashItemSelect(CashItem::Bomb);
    ASSERT_EQ(hud->SelectedCashItem(), CashItem::Bomb);
    h.Match().m_StepType = StepType::Matching;
    // Sets a pending throw by hand, using the piece at (0, 0), so the click on the overlay has
    // something to drop besides the armed Bomb.
    h.Match().Ctx().m_BrustJellyMon = h.ItemAt(0, 0);
    hud->OnClickItemBlock();
    EXPECT_EQ(hud->SelectedCashItem(), CashItem::None);
    EXPECT_FALSE(hud->BlockShown());
    EXPECT_EQ(h.Match().m_TouchState, TouchState::Switching);
    EXPECT_FALSE(h.Match().Ctx().m_BrustJellyMon.Get());
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Sibling(hud->CashItemSlot(i)), Sibling(hud->Block()));
}

TEST_F(BoosterBar, LightningNeedsAColouredPiece)
{
    Start();
    hud->CashItemSelect(CashItem::Lightning);
    m3::Board* cell = h.Cell(2, 2);
    m3::Item* piece = cell->GetItem();
    ASSERT_NE(piece, nullptr);
    const m3::ColorType colour = piece->m_Color;
    // Strips the colour from an ordinary piece instead of building a special one. The old colour
    // is put back below, so the same cell first refuses the Lightning and then accepts it.
    piece->m_Color = m3::ColorType::None;
    hud->CashItemUse(*cell);
    EXPECT_EQ(hud->SelectedCashItem(), CashItem::Lightning) << "stays armed";
    EXPECT_EQ(services.stock[2], 2);
    EXPECT_FALSE(hud->CashItemUseRunning());
    piece->m_Color = colour;
    hud->CashItemUse(*cell);
    EXPECT_EQ(hud->SelectedCashItem(), CashItem::None);
    EXPECT_EQ(services.stock[2], 1);
    // The stock falls from 2 to 1 at the moment of aiming, but the use is counted later, so the
    // count is read after everything has settled.
    ASSERT_TRUE(UsesSettled());
    EXPECT_EQ(hud->CashUseCount(2), 1);
}

TEST_F(BoosterBar, TheLastUseShowsThePlusAtOnceAndTheAbilityWaitsForTheAnimation)
{
    Start();
    services.stock = {1, 1, 1};
    hud->UI_Init();
    struct Case
    {
        CashItem booster;
        int x, y;
    };
    for (const Case c : {Case{CashItem::Hammer, 2, 2}, Case{CashItem::Bomb, 3, 3}})
    {
        const int i = static_cast<int>(c.booster);
        SCOPED_TRACE(i);
        ASSERT_TRUE(hud->CashItemCountShown(i));
        hud->CashItemSelect(c.booster);
        // Kept to compare by address: as long as the cell holds this same object, the ability has
        // not replaced or removed it.
        const m3::Item* before = h.ItemAt(c.x, c.y);
        hud->CashItemUse(*h.Cell(c.x, c.y));
        // The stock is taken as the booster is aimed: the "+" pops in while the animation still plays.
        EXPECT_EQ(services.stock[static_cast<std::size_t>(i)], 0);
        EXPECT_TRUE(hud->CashItemPlusShown(i));
        EXPECT_FALSE(hud->CashItemCountShown(i));
        EXPECT_TRUE(hud->CashItemUseRunning());
        // No swap may run beside it: the board takes no touch until the ability has started.
        EXPECT_EQ(h.Match().m_TouchState, TouchState::NotTouch);
        // The harness keeps its sound counts between the two passes, so the Bomb's pass has to
        // measure from the Hammer's total and not from zero.
        const int strikes = h.Sound().Count("bomb");
        h.Step(10);
        EXPECT_EQ(h.ItemAt(c.x, c.y), before) << "hit before the animation ended";
        EXPECT_EQ(h.Sound().Count("bomb"), strikes);
        EXPECT_EQ(hud->CashUseCount(i), 0);
        ASSERT_TRUE(h.RunUntil([&] { return hud->CashUseCount(i) == 1 && h.InWait(); }, 900)) << h.DumpBoard();
        EXPECT_EQ(h.Sound().Count("bomb"), strikes + 1);
        EXPECT_EQ(h.Match().m_TouchState, TouchState::Switching);
    }
    EXPECT_EQ(hud->CashUseCount(2), 0) << "each booster counts its own uses";
}

TEST_F(BoosterBar, SlotBadgesFollowLockAndStock)
{
    struct Case
    {
        bool covered;
        int stock;
        bool count, plus;
        const char* text;
    };
    // A cover hides both badges whatever the stock, so 5 and 0 look alike while locked. Uncovered,
    // 0 shows the plus and 7 shows the number.
    const Case cases[] = {{true, 5, false, false, ""},
                          {true, 0, false, false, ""},
                          {false, 0, false, true, ""},
                          {false, 7, true, false, "7"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.covered) + " " + std::to_string(c.stock));
        services.covers = {c.covered, c.covered, c.covered};
        services.stock = {c.stock, c.stock, c.stock};
        hud->CashItemInit();
        hud->CashItemUpdate(1);
        EXPECT_EQ(hud->CashItemCovered(1), c.covered);
        EXPECT_EQ(hud->CashItemCountShown(1), c.count);
        EXPECT_EQ(hud->CashItemPlusShown(1), c.plus);
        if (c.count)
        {
            EXPECT_EQ(hud->CashItemCountText(1), c.text);
        }
    }
    // The tutorial's unlock takes the cover off and shows the stock.
    services.covers = {true, true, true};
    services.stock = {3, 3, 3};
    hud->CashItemInit();
    // Unlocks slot 0 alone; slot 1 has the same stock and must keep its cover.
    hud->TutorialCashItemInit(0);
    EXPECT_FALSE(hud->CashItemCovered(0));
    EXPECT_TRUE(hud->CashItemCountShown(0));
    EXPECT_TRUE(hud->CashItemCovered(1));
}

TEST_F(BoosterBar, AdButtonShowsOnlyWithAReadyAdAndGrantsOnlyAWatchedOne)
{
    Start();
    hud->SetAdBtn(true);
    EXPECT_FALSE(hud->AdButtonShown()) << "no ad ready";
    ads.rewardedReady = true;
    hud->SetAdBtn(false);
    EXPECT_FALSE(hud->AdButtonShown());
    hud->SetAdBtn(true);
    EXPECT_TRUE(hud->AdButtonShown());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ad_box"), 1);
    hud->SetAdBtn(true);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ad_box"), 1) << "already shown: nothing";

    // The tap's gates: playing, in Wait, with a plain piece on the board.
    h.Match().m_StepType = StepType::Matching;
    // The button is shown and an ad is ready here, so the step is what stops this tap from opening
    // a window.
    hud->AdClick();
    EXPECT_TRUE(services.opened.empty());
    h.Match().m_StepType = StepType::Wait;

    ads.rewardedReady = false;
    // Without a ready ad the tap opens a notice and asks for a load, which the counter below
    // confirms.
    hud->AdClick();
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0], "notice_window 199");
    EXPECT_EQ(ads.loads, 1);

    ads.rewardedReady = true;
    const std::string icons[] = {"Mission_L", "Mission_L", "Mission_C", "Mission_B", "Mission_R"};
    // Read before the tap, because the offer and the later grant must both name this same reward.
    // Rewards 0 and 1 share the icon Mission_L.
    const std::string icon = icons[hud->AdRewardItem()];
    hud->AdClick();
    ASSERT_EQ(services.opened.size(), 2u);
    EXPECT_EQ(services.opened[1], "two_button_window 288 289 " + icon);

    ads.watchToEnd = false; // closed early: nothing granted, the button stays
    services.okAction();
    h.Step(2);
    EXPECT_EQ(ads.shown, std::vector<std::string>{"InGame"});
    EXPECT_TRUE(hud->AdButtonShown());
    EXPECT_EQ(services.opened.size(), 2u);

    ads.watchToEnd = true;
    hud->AdClick();
    services.okAction();
    h.Step(2);
    EXPECT_FALSE(hud->AdButtonShown());
    // Four windows in all: the notice, the offer closed early, the second offer, and the grant.
    // The refused ad added none.
    ASSERT_EQ(services.opened.size(), 4u);
    EXPECT_EQ(services.opened[3], "one_button_window 18 252 " + icon);
    int specials = 0;
    auto countSpecials = [&]
    {
        int n = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (const m3::Item* it = h.ItemAt(x, y); it && it->m_ItemType != m3::ItemType::Normal) ++n;
        return n;
    };
    // Counted after the ad but before the grant is confirmed, because the new special piece is
    // expected to come from the okAction below.
    specials = countSpecials();
    services.okAction();
    ASSERT_TRUE(h.RunUntil([&] { return countSpecials() > specials && h.InWait(); }, 600)) << h.DumpBoard();
}

TEST_F(BoosterBar, BannerRetryGivesUpAfterAHundredChecksOrEndsOnAShownBanner)
{
    hud->UI_Init();
    EXPECT_EQ(ads.bannerShows, 1);
    ASSERT_TRUE(hud->BannerRetrying());
    // The display polls once every 60 steps. After 6030 steps it has made 100 checks, the last at
    // step 6000; the spare 30 keep the test away from the boundary. Sixty more reach 6090, past
    // the 101st check at 6060.
    h.Step(60 * 100 + 30);
    EXPECT_TRUE(hud->BannerRetrying()) << "100 checks without a banner";
    h.Step(60);
    EXPECT_FALSE(hud->BannerRetrying()) << "gives up at the 101st";
    EXPECT_EQ(ads.bannerChecks, 101);

    hud->UI_Init();
    ASSERT_TRUE(hud->BannerRetrying());
    // Checks at steps 60 and 120 find nothing. The banner then becomes ready, and the check at
    // step 180 falls within the next 60 steps and ends the retry.
    h.Step(130);
    ads.bannerReady = true;
    h.Step(60);
    EXPECT_FALSE(hud->BannerRetrying());

    ads.bannerReady = false;
    services.adFree = true;
    hud->UI_Init();
    EXPECT_FALSE(hud->BannerRetrying()) << "no banner for an ad-free player";
}

// Where a banner may come the top bar and the board's top edge sit below its strip from the start; an ad-free
// player's stage keeps the whole height.
TEST_F(BoosterBar, TheTopBarKeepsClearOfTheBannerStrip)
{
    eng::Object* bar = root->FindChild("HUD/TopBar");
    ASSERT_NE(bar, nullptr);
    // Gives the screen y of an object's top edge. Local y runs up, so the top is the rect's y plus
    // its height, taken through the canvas. The object must sit under a Canvas and have a
    // RectTransform.
    const auto screenTop = [&](const eng::Object& o)
    {
        const eng::Canvas* canvas = eng::Canvas::Of(o);
        return canvas
            ->LocalToScreen(o,
                            {0.0f, o.Get<eng::RectTransform>()->GetRect().y + o.Get<eng::RectTransform>()->GetRect().h})
            .y;
    };
    services.adFree = true;
    hud->UI_Init();
    const float freeTop = screenTop(*bar);
    const float freeAnchor = hud->TopAnchorY();
    services.adFree = false;
    hud->UI_Init();
    EXPECT_NEAR(screenTop(*bar) - freeTop, 50.0f, 0.5f) << "screen y runs down";
    EXPECT_LT(hud->TopAnchorY(), freeAnchor) << "the board's top edge moves down with the bar";
    // Switching back must restore the first position, which shows that repeated UI_Init calls do
    // not add the offset up.
    services.adFree = true;
    hud->UI_Init();
    EXPECT_NEAR(screenTop(*bar), freeTop, 0.5f);
}

TEST_F(BoosterBar, PauseOpensOnlyInWaitWithoutASwapOrABoosterOnItsWay)
{
    Start();
    eng::Object* pause = root->FindChild("HUD/Pause");
    ASSERT_NE(pause, nullptr);
    h.Match().m_StepType = StepType::Matching;
    hud->ButtonClick(*pause);
    h.Match().m_StepType = StepType::Wait;
    // The step is Wait again, so the running swap is the one thing left to refuse this press.
    h.Match().isSwitching = true;
    hud->ButtonClick(*pause);
    h.Match().isSwitching = false;
    EXPECT_TRUE(services.opened.empty());
    hud->CashItemSelect(CashItem::Hammer);
    hud->CashItemUse(*h.Cell(1, 1));
    hud->ButtonClick(*pause);
    EXPECT_TRUE(services.opened.empty()) << "a booster on its way";
    ASSERT_TRUE(UsesSettled());
    hud->ButtonClick(*pause);
    // Comparing the whole list proves that this press opened one window and the three refused
    // presses left nothing behind.
    EXPECT_EQ(services.opened, std::vector<std::string>{"pause_window"});
}

} // namespace

// The level editor's button: hidden in a run without the editor; in a run with it, a press hands over the stage
// being played.
TEST_F(BoosterBar, TheEditorButtonShowsOnlyWithTheEditorAndHandsOverTheStage)
{
    Start();
    eng::Object* button = root->FindChild("HUD/Editor");
    ASSERT_NE(button, nullptr);
    // StartUI decides whether the button is visible, so it is run again now that the match is
    // connected, and once more after the hand-off is set.
    hud->StartUI();
    EXPECT_FALSE(button->ActiveSelf());
    h.Match().GoToEditor(); // without the hand-off: nothing happens

    std::vector<int> handed;
    // The callback holds a reference to the local list, so it must not be called once this test
    // body has ended.
    h.Match().onGoToEditor = [&](int stage) { handed.push_back(stage); };
    h.Match().m_StageIndex = 37;
    hud->StartUI();
    EXPECT_TRUE(button->ActiveSelf());
    // Runs the button's own handler, so the check covers the wiring from the press to the
    // hand-off, with stage 37 arriving exactly once.
    button->Get<eng::Button>()->onClick();
    EXPECT_EQ(handed, std::vector<int>{37});
}
