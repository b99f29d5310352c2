// The window manager on layouts held in memory: loading, the back stack and its dimmer, closing with and without
// the close animation, the one-shot calls, the back key, the return from the background and the board's touch lock.
#include "ui/windows/WindowManager.h"

#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/OneButtonWindow.h"
#include "ui/windows/TwoButtonWindow.h"
#include "ui/windows/WindowFixture.h"

namespace m3::test
{
namespace
{

using W = WindowIds;

TEST_F(WindowFixture, OpensByIdLoadingTheLayoutOnceAndReusingTheWindow)
{
    Fake(W::shop_window);
    EXPECT_EQ(wm->GetWindow(W::shop_window), nullptr); // never loads
    EXPECT_FALSE(wm->IsActive(W::shop_window));
    RecordingWindow* shop = OpenFake(W::shop_window);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetObject().Name(), "shop_window");
    EXPECT_EQ(shop->GetObject().Parent(), wm->m_windowRoot);
    EXPECT_TRUE(wm->IsActive(W::shop_window));
    EXPECT_EQ(wm->GetWindow(W::shop_window), shop);
    EXPECT_EQ(wm->GetWindow<RecordingWindow>(W::shop_window), shop);
    EXPECT_EQ(wm->GetWindow<NoticeWindow>(W::shop_window), nullptr); // registered, but not a notice
    EXPECT_EQ(shop->inits, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"popup"});

    wm->Close(W::shop_window);
    EXPECT_FALSE(wm->IsActive(W::shop_window));
    EXPECT_EQ(wm->GetWindow(W::shop_window), shop); // hidden, kept
    EXPECT_EQ(wm->Open<RecordingWindow>(W::shop_window, false), shop);
    EXPECT_EQ(shop->inits, 2);
    EXPECT_EQ(layouts.built["ui/shop_window"], 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"popup", "popup"})); // the close's; the second open was silent

    // Open<T> with another type still opens the window and gives null.
    wm->Close(shop);
    EXPECT_EQ(wm->Open<NoticeWindow>(W::shop_window, true), nullptr);
    EXPECT_TRUE(wm->IsActive(W::shop_window));
}

TEST_F(WindowFixture, AMissingLayoutOrOneWithoutAWindowRegistersNothing)
{
    const std::size_t children = wm->m_windowRoot->Children().size();
    EXPECT_EQ(wm->Open<BaseWindow>(W::animal_get_window, true), nullptr); // no layout
    Layout(W::animal_list_window, kPlainLayout);                          // a layout, but no window class
    EXPECT_EQ(wm->Open<BaseWindow>(W::animal_list_window, true), nullptr);
    Frames(1); // the refused copy is deleted at the frame's end
    EXPECT_EQ(wm->m_windowRoot->Children().size(), children);
    EXPECT_EQ(wm->GetWindow(W::animal_list_window), nullptr);
    EXPECT_FALSE(wm->IsActive(W::animal_list_window));
    wm->Close(W::animal_list_window); // nothing
    EXPECT_TRUE(wm->BackWindows().empty());
    EXPECT_FALSE(wm->m_background->ActiveSelf());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(WindowFixture, ReopeningAnOpenWindowMovesItOnTopOnceAndRunsOnInitAgain)
{
    Fake(W::shop_window);
    Fake(W::option_window);
    RecordingWindow* shop = OpenFake(W::shop_window);
    RecordingWindow* option = OpenFake(W::option_window);
    // Two stacked windows: the dimmer sits between them, at sibling index 1.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"shop_window", "Background", "option_window"}));
    EXPECT_EQ(wm->m_background->SiblingIndex(), 1);

    EXPECT_EQ(OpenFake(W::shop_window), shop);
    EXPECT_EQ(shop->inits, 2);
    ASSERT_EQ(wm->BackWindows().size(), 2u);
    EXPECT_EQ(wm->BackWindows().back(), shop);
    EXPECT_EQ(wm->Top(), shop);
    EXPECT_GT(shop->GetObject().SiblingIndex(), option->GetObject().SiblingIndex());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"option_window", "Background", "shop_window"}));
    EXPECT_EQ(wm->OpenWindows(), (std::vector<W>{W::option_window, W::shop_window})); // bottom first

    wm->Close(shop);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Background", "option_window"}));
    EXPECT_EQ(wm->OpenWindows(), std::vector<W>{W::option_window});
    wm->Close(option); // the last one: the dimmer goes
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_F(WindowFixture, TheDimmerLiesUnderTheTopWindowWhereverHiddenWindowsLie)
{
    // Hidden windows between the stacked ones: "stack count - 1" would put the dimmer under the wrong window here.
    for (W id : {W::shop_window, W::option_window, W::language_window})
        Fake(id);
    OpenFake(W::shop_window);
    OpenFake(W::option_window);
    wm->Close(W::shop_window);
    OpenFake(W::language_window);
    wm->Close(W::option_window);
    OpenFake(W::shop_window);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"language_window", "Background", "shop_window"}));

    // A stale entry alone (hidden by other means) leaves nothing to dim.
    wm->Close(W::shop_window);
    wm->GetWindow(W::language_window)->GetObject().SetActive(false);
    wm->BackgroundSetting();
    EXPECT_FALSE(wm->m_background->ActiveSelf());
}

TEST_F(WindowFixture, CloseWithoutAnAnimationIsAtOnceAndWithOneWaitsForTheClip)
{
    Fake(W::shop_window);
    Fake(W::option_window, false, true, kAnimatedLayout);
    RecordingWindow* shop = OpenFake(W::shop_window);
    RecordingWindow* option = OpenFake(W::option_window);
    Frames(10); // the opening clip has played
    int closeCalls = 0;
    shop->CloseCall = [&] { ++closeCalls; };
    shop->Close();
    EXPECT_FALSE(shop->GetObject().ActiveSelf());
    EXPECT_EQ(closeCalls, 1);
    sounds.clear();

    option->CloseCall = [&] { ++closeCalls; };
    option->Close();
    option->Close(); // a second press while it animates
    EXPECT_TRUE(option->IsClosing());
    EXPECT_TRUE(option->GetObject().ActiveSelf()); // shown and stacked until the clip's end event
    EXPECT_EQ(wm->Top(), option);
    Frames(14); // 0.233 s of the 0.25 s clip
    EXPECT_TRUE(option->GetObject().ActiveSelf());
    Frames(2);
    EXPECT_FALSE(option->GetObject().ActiveSelf());
    EXPECT_EQ(closeCalls, 2);
    EXPECT_EQ(sounds, std::vector<std::string>{"popup"});
    EXPECT_TRUE(wm->BackWindows().empty());
    EXPECT_FALSE(wm->m_background->ActiveSelf());
    eng::Animator* ani = option->GetObject().Get<eng::Animator>();
    ASSERT_NE(ani, nullptr);
    EXPECT_FALSE(ani->GetBool("TO_TOP")); // reset by the end event, so the next open plays the opening again

    // Opened again, it closes again through the clip; the manager's own Close skips the clip.
    OpenFake(W::option_window);
    EXPECT_FALSE(option->IsClosing());
    Frames(10);
    wm->Close(option);
    EXPECT_FALSE(option->GetObject().ActiveSelf());
}

TEST_F(WindowFixture, OpenCallAndCloseCallRunOncePerSetting)
{
    Fake(W::shop_window);
    RecordingWindow* shop = OpenFake(W::shop_window);
    wm->Close(shop);
    int opens = 0, closes = 0;
    shop->OpenCall = [&] { ++opens; };
    OpenFake(W::shop_window);
    shop->CloseCall = [&] { ++closes; };
    wm->Close(shop);
    OpenFake(W::shop_window);
    wm->Close(shop);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
    // A call that sets itself again runs again next time, not now.
    shop->CloseCall = [&]
    {
        ++closes;
        shop->CloseCall = [&] { closes += 10; };
    };
    OpenFake(W::shop_window);
    wm->Close(shop);
    EXPECT_EQ(closes, 2);
    OpenFake(W::shop_window);
    wm->Close(shop);
    EXPECT_EQ(closes, 12);
}

TEST_F(WindowFixture, CloseAllHidesEveryWindowSilently)
{
    Fake(W::shop_window);
    Fake(W::option_window);
    Layout(W::consent_window, kPlainLayout);
    wm->RegisterWindow<PlainWindow>(W::consent_window);
    OpenFake(W::shop_window);
    OpenFake(W::option_window);
    auto* consent = wm->Open<PlainWindow>(W::consent_window, true);
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(wm->BackWindows().size(), 2u); // the consent window is not on the back stack
    sounds.clear();
    wm->CloseAll();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(wm->BackWindows().empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(WindowFixture, NoPopupSoundWhileAnAdIsOnScreen)
{
    Fake(W::shop_window);
    ads.showing = true;
    OpenFake(W::shop_window);
    EXPECT_TRUE(sounds.empty());
    wm->Close(W::shop_window); // closing always sounds
    EXPECT_EQ(sounds, std::vector<std::string>{"popup"});
}

// ---- back key ----

TEST_F(WindowFixture, BackKeySkipsARunningTutorialAndTouchesNoWindow)
{
    Fake(W::shop_window);
    RecordingWindow* shop = OpenFake(W::shop_window);
    tutorial.running = true;
    wm->OnBackKey();
    EXPECT_EQ(tutorial.skips, 1);
    EXPECT_EQ(shop->backs, 0);
    EXPECT_TRUE(shop->GetObject().ActiveSelf());
}

TEST_F(WindowFixture, BackKeyReachesTheSceneAndOnlyTheTopWindow)
{
    Fake(W::shop_window);
    Fake(W::option_window);
    RecordingWindow* shop = OpenFake(W::shop_window);
    RecordingWindow* option = OpenFake(W::option_window);
    engine.QueueBackKey(); // through the engine's dispatch: the manager is the scene's handler
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"back option_window"});
    EXPECT_FALSE(option->GetObject().ActiveSelf());
    EXPECT_EQ(shop->backs, 0);
    wm->OnBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"back option_window", "back shop_window"}));
    EXPECT_TRUE(wm->BackWindows().empty());
}

TEST_F(WindowFixture, BackKeyDropsStaleEntriesOnItsWay)
{
    Fake(W::shop_window);
    Fake(W::option_window);
    Fake(W::language_window);
    OpenFake(W::shop_window);
    OpenFake(W::option_window);
    OpenFake(W::language_window);
    wm->GetWindow(W::language_window)->GetObject().SetActive(false); // hidden by other means
    scene.Destroy(wm->GetWindow(W::option_window)->GetObject());     // gone
    Frames(1);
    wm->OnBackKey();
    EXPECT_EQ(log, std::vector<std::string>{"back shop_window"});
    EXPECT_TRUE(wm->BackWindows().empty());

    // A walk that only finds stale entries ends the press: on the world map no quit window opens.
    Fake(W::game_quit_window);
    OpenFake(W::language_window);
    wm->GetWindow(W::language_window)->GetObject().SetActive(false);
    wm->OnBackKey();
    EXPECT_FALSE(wm->IsActive(W::game_quit_window));
    EXPECT_TRUE(wm->BackWindows().empty());
    EXPECT_FALSE(wm->m_background->ActiveSelf());
}

TEST_F(WindowFixture, BackKeyGoesPastAWindowThatIsNotOnTheStack)
{
    Fake(W::shop_window);
    Layout(W::consent_window, kPlainLayout);
    wm->RegisterWindow<PlainWindow>(W::consent_window);
    OpenFake(W::shop_window);
    wm->Open(W::consent_window);
    wm->OnBackKey();
    EXPECT_EQ(log, std::vector<std::string>{"back shop_window"});
    EXPECT_TRUE(wm->IsActive(W::consent_window));
}

// Every stacked window's row: the back key reaches the window on top and nothing below it. Windows whose row is
// "nothing" (the agreement and ad reward windows) keep the press.
TEST_F(WindowFixture, BackKeyRowOfEveryStackedWindow)
{
    struct Row
    {
        W id;
        bool closes;
    };
    const Row rows[] = {
        {W::ad_free_window, true},      {W::agreement_window, false},  {W::ad_reward_window, false},
        {W::daily_reward_window, true}, {W::game_center_window, true}, {W::game_continue_window, true},
        {W::game_info_window, true},    {W::game_over_window, true},   {W::game_quit_window, true},
        {W::game_result_window, true},  {W::item_buy_window, true},    {W::language_window, true},
        {W::mission_window, true},      {W::option_window, true},      {W::pause_window, true},
        {W::rate_window, true},         {W::shop_window, true},        {W::reserves_coin_window, true},
    };
    for (const Row& row : rows)
        Fake(row.id, false, row.closes);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(WindowIdName(row.id)));
        wm->CloseAll();
        log.clear();
        RecordingWindow* below = OpenFake(row.id == W::daily_reward_window ? W::shop_window : W::daily_reward_window);
        RecordingWindow* top = OpenFake(row.id);
        ASSERT_NE(below, nullptr);
        ASSERT_NE(top, nullptr);
        wm->OnBackKey();
        EXPECT_EQ(log, std::vector<std::string>{"back " + std::string(WindowIdName(row.id))});
        EXPECT_EQ(top->GetObject().ActiveSelf(), !row.closes);
        EXPECT_TRUE(below->GetObject().ActiveSelf());
        EXPECT_EQ(wm->Top(), row.closes ? below : top);
    }
}

TEST_F(WindowFixture, BackKeyOnTheGenericDialogs)
{
    for (W id : {W::notice_window, W::one_button_window, W::two_button_window})
        Layout(id, kDialogLayout);
    int noticeActions = 0, okActions = 0, closeActions = 0;

    auto* notice = wm->Open<NoticeWindow>(W::notice_window, true);
    ASSERT_NE(notice, nullptr);
    notice->notice_setting("hello", [&] { ++noticeActions; });
    wm->OnBackKey(); // closes without the notice's action
    EXPECT_FALSE(notice->GetObject().ActiveSelf());
    EXPECT_EQ(noticeActions, 0);
    wm->Open<NoticeWindow>(W::notice_window, true)
        ->notice_setting("again",
                         [&]
                         {
                             EXPECT_FALSE(notice->GetObject().ActiveSelf()); // the action runs after the close
                             ++noticeActions;
                         });
    notice->ButtonClick();
    EXPECT_EQ(noticeActions, 1);

    auto* one = wm->Open<OneButtonWindow>(W::one_button_window, true);
    ASSERT_NE(one, nullptr);
    one->SetUI(1, 2, 3, -1, [&] { ++okActions; });
    wm->OnBackKey(); // the OK button
    EXPECT_EQ(okActions, 1);
    EXPECT_FALSE(one->GetObject().ActiveSelf());
    one->OnOKClickButton(); // the action was used up
    EXPECT_EQ(okActions, 1);

    auto* two = wm->Open<TwoButtonWindow>(W::two_button_window, true);
    ASSERT_NE(two, nullptr);
    two->SetUI(
        1, 2, 3, "coin", [&] { ++okActions; }, [&] { ++closeActions; });
    wm->OnBackKey(); // the close button: its action, and the OK action dropped
    EXPECT_EQ(closeActions, 1);
    EXPECT_FALSE(two->GetObject().ActiveSelf());
    two->OnOKClickButton();
    EXPECT_EQ(okActions, 1);
}

TEST_F(WindowFixture, BackKeyWithAnEmptyStackByGameState)
{
    Fake(W::game_quit_window);
    Fake(W::pause_window);
    struct Case
    {
        GAMESTATE state;
        StepType step;
        bool switching;
        MatchState match;
        W opens; // none: nothing opens
    };
    const Case cases[] = {
        {GAMESTATE::Main, StepType::Matching, false, MatchState::Playing, W::game_quit_window},
        {GAMESTATE::WorldMap, StepType::Wait, false, MatchState::Playing, W::game_quit_window},
        {GAMESTATE::ThreeMatch, StepType::Wait, false, MatchState::Playing, W::pause_window},
        {GAMESTATE::ThreeMatch, StepType::Matching, false, MatchState::Playing, W::none}, // pieces moving
        {GAMESTATE::ThreeMatch, StepType::Wait, true, MatchState::Playing, W::none},      // a swap under way
        {GAMESTATE::ThreeMatch, StepType::Clear, false, MatchState::GameClear, W::pause_window},
        {GAMESTATE::ThreeMatch, StepType::Fail, false, MatchState::GameFail, W::none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        wm->CloseAll();
        game->SetGameState(c.state);
        match->m_StepType = c.step;
        match->isSwitching = c.switching;
        match->m_MatchState = c.match;
        wm->OnBackKey();
        EXPECT_EQ(wm->IsActive(W::game_quit_window), c.opens == W::game_quit_window);
        EXPECT_EQ(wm->IsActive(W::pause_window), c.opens == W::pause_window);
    }
}

// ---- return from the background ----

TEST_F(WindowFixture, ReturnFromTheBackgroundTable)
{
    Fake(W::pause_window);
    Fake(W::shop_window);
    struct Case
    {
        const char* what;
        GAMESTATE state;
        MatchState match;
        bool tutorial, adShowing, notAd, shopOpen, interstitialDue;
        bool pauseAtOnce; // the pause window opens on the way back
        bool interstitial;
    };
    const Case cases[] = {
        {"plain level", GAMESTATE::ThreeMatch, MatchState::Playing, false, false, false, false, false, true, false},
        {"ad due in a level", GAMESTATE::ThreeMatch, MatchState::Playing, false, false, false, false, true, false,
         true},
        {"shop open", GAMESTATE::ThreeMatch, MatchState::Playing, false, false, false, true, true, false, false},
        {"tutorial", GAMESTATE::ThreeMatch, MatchState::Playing, true, false, false, false, true, false, false},
        {"cleared", GAMESTATE::ThreeMatch, MatchState::GameClear, false, false, false, false, true, false, false},
        {"ad on screen", GAMESTATE::ThreeMatch, MatchState::Playing, false, true, false, false, true, false, false},
        {"setNotAd", GAMESTATE::ThreeMatch, MatchState::Playing, false, false, true, false, true, false, false},
        {"world map, ad due", GAMESTATE::WorldMap, MatchState::Playing, false, false, false, false, true, false, true},
        {"world map", GAMESTATE::WorldMap, MatchState::Playing, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wm->CloseAll();
        game->SetGameState(c.state);
        match->m_MatchState = c.match;
        tutorial.running = c.tutorial;
        ads.showing = c.adShowing;
        ads.due = c.interstitialDue;
        ads.shown = 0;
        ads.pendingEnd = nullptr;
        wm->setNotAd = c.notAd;
        if (c.shopOpen) OpenFake(W::shop_window);
        wm->OnApplicationPause(true);
        EXPECT_TRUE(wm->isPause);
        wm->OnApplicationPause(false);
        EXPECT_FALSE(wm->isPause);
        EXPECT_EQ(wm->IsActive(W::pause_window), c.pauseAtOnce);
        EXPECT_EQ(ads.shown, c.interstitial ? 1 : 0);
        if (c.interstitial)
        {
            if (ads.pendingEnd)
                ads.pendingEnd(); // the ad closes: in a level the pause window follows, elsewhere nothing
            EXPECT_EQ(wm->IsActive(W::pause_window), c.state == GAMESTATE::ThreeMatch);
        }
    }
    // Coming back without having gone does nothing.
    wm->CloseAll();
    game->SetGameState(GAMESTATE::ThreeMatch);
    match->m_MatchState = MatchState::Playing;
    wm->setNotAd = false;
    ads = {};
    tutorial.running = false;
    wm->OnApplicationPause(false);
    EXPECT_FALSE(wm->IsActive(W::pause_window));
}

// ---- touch lock ----

TEST_F(WindowFixture, TheBoardTakesNoTouchWhileAWindowThatLocksIsShown)
{
    for (W id : {W::one_button_window, W::two_button_window})
        Layout(id, kDialogLayout);
    Fake(W::item_buy_window, true);
    Fake(W::shop_window, true);
    Fake(W::pause_window, true);
    Fake(W::notice_window, false);
    game->SetGameState(GAMESTATE::ThreeMatch);
    const auto touch = [&] { return match->m_TouchState; };
    struct Step
    {
        const char* what;
        std::function<void()> act;
        TouchState after;
    };
    const Step steps[] = {
        {"one button", [&] { wm->Open(W::one_button_window); }, TouchState::NotTouch},
        {"two button over it", [&] { wm->Open(W::two_button_window); }, TouchState::NotTouch},
        {"two button closed", [&] { wm->Close(W::two_button_window); }, TouchState::NotTouch},
        {"one button closed", [&] { wm->Close(W::one_button_window); }, TouchState::Switching},
        {"shop", [&] { wm->Open(W::shop_window); }, TouchState::NotTouch},
        {"item buy over the shop", [&] { wm->Open(W::item_buy_window); }, TouchState::NotTouch},
        {"item buy closed", [&] { wm->Close(W::item_buy_window); }, TouchState::NotTouch},
        {"shop closed", [&] { wm->Close(W::shop_window); }, TouchState::Switching},
        {"pause", [&] { wm->Open(W::pause_window); }, TouchState::NotTouch},
        {"a dialog over the pause", [&] { wm->Open(W::one_button_window); }, TouchState::NotTouch},
        {"the dialog closed", [&] { wm->Close(W::one_button_window); }, TouchState::NotTouch},
        {"a notice", [&] { wm->Open(W::notice_window); }, TouchState::NotTouch},
        {"everything closed", [&] { wm->CloseAll(); }, TouchState::Switching},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(touch(), s.after);
    }
    // A window that needs no lock leaves what the play set alone (an armed booster).
    match->SetTouchState(TouchState::CashItemUse);
    wm->Open(W::notice_window);
    wm->Close(W::notice_window);
    EXPECT_EQ(touch(), TouchState::CashItemUse);
    // Outside a stage the locking windows leave the touch state alone.
    game->SetGameState(GAMESTATE::WorldMap);
    match->SetTouchState(TouchState::Switching);
    wm->Open(W::shop_window);
    EXPECT_EQ(touch(), TouchState::Switching);
    wm->Close(W::shop_window);
    EXPECT_EQ(touch(), TouchState::Switching);
}

} // namespace
} // namespace m3::test
