// The level-flow windows on their shipped layouts: the clear's booking, the continue offer by stage and failure,
// the result window's deferred presses and the gift's cool-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "core/ClearBooking.h"
#include "core/GameData.h"
#include "core/NumberFormat.h"
#include "core/PlayerAssetManager.h"
#include "core/PrefsFixture.h"
#include "core/ShellServices.h"
#include "core/TableDataManager.h"
#include "core/TimeManager.h"
#include "core/TimePlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "ui/flow/GamePlayServices.h"
#include "ui/flow/GameWalletDisplays.h"
#include "ui/flow/WorldMapUI.h"
#include "ui/screens/UI_WorldMap.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/GameContinueWindow.h"
#include "ui/windows/GameOverWindow.h"
#include "ui/windows/GameResultWindow.h"
#include "ui/windows/LevelFlowWindows.h"
#include "ui/windows/MissionWindow.h"
#include "ui/windows/PauseWindow.h"
#include "ui/windows/WindowFixture.h"

namespace m3::test
{
namespace
{

struct FixedClock final : IDeviceClock
{
    std::int64_t ms = 1'800'000'000'000;
    [[nodiscard]] std::int64_t UtcMilliseconds() override { return ms; }
    [[nodiscard]] std::int64_t LocalOffsetSeconds(std::int64_t) override { return 0; }
};

class LevelFlow : public WalletWindowFixture
{
protected:
    void SetUp() override
    {
        WalletWindowFixture::SetUp();
        game->SetGameState(GAMESTATE::ThreeMatch);
        TableDataManager* tables = TableDataManager::Instance();
        tables->m_buyprice = {{0, "continue", 0, 0},    {1, "continue", 1, 600}, {2, "continue", 2, 900},
                              {3, "continue", 3, 1500}, {4, "item", 0, 1200},    {5, "item", 1, 1500},
                              {6, "item", 2, 1800}};
        Ship({"game_continue_window", "game_result_window", "game_over_window", "pause_window", "mission_window",
              "ad_reward_window"});
    }
    void TearDown() override { TableDataManager::Instance()->m_buyprice.clear(); }
    PlayerAssetManager Wallet() { return PlayerAssetManager(game->m_GameData, prefs); }
    GameContinueWindow* OpenContinue(int stage, int failCnt)
    {
        match->m_StageIndex = stage;
        auto* w = wm->Open<GameContinueWindow>(WindowIds::game_continue_window, true);
        if (w) w->SetUI(GameContinueType::MovePlus, failCnt);
        return w;
    }
};

TEST_F(LevelFlow, TheContinueOfferIsFreeToStageTwentyThenByAdThenForRisingCoins)
{
    struct Case
    {
        int stage, failCnt;
        bool adReady;
        bool price, free, coins, adIcon;
        const char* priceText;
    };
    const Case cases[] = {
        {20, 1, true, true, false, false, false, "T425"}, // free on every failure up to stage 20
        {20, 4, false, true, false, false, false, "T425"},
        {21, 1, true, false, true, false, true, "600"},   // first failure past it: by ad
        {21, 1, false, false, true, false, false, "600"}, // no ad: free, and no coin panel it would not use
        {21, 2, true, true, false, true, false, "900"},
        {21, 3, false, true, false, true, false, "1,500"},
        {40, 9, false, true, false, true, false, "1,500"},
    };
    for (const Case& c : cases)
    {
        rewarded.ready = c.adReady;
        GameContinueWindow* w = OpenContinue(c.stage, c.failCnt);
        ASSERT_NE(w, nullptr);
        const std::string name = std::to_string(c.stage) + "/" + std::to_string(c.failCnt);
        EXPECT_EQ(w->PriceShown(), c.price) << name;
        EXPECT_EQ(w->FreeShown(), c.free) << name;
        EXPECT_EQ(w->CoinPanelShown(), c.coins) << name;
        EXPECT_EQ(w->m_adIcon && w->m_adIcon->ActiveSelf(), c.adIcon) << name;
        EXPECT_EQ(w->PriceText(), c.priceText) << name;
        wm->Close(w);
    }
}

TEST_F(LevelFlow, ContinuingPaysAsTheOfferSaysAndWithoutCoinsTheOfferStays)
{
    // Past stage 20, second failure: 900 coins.
    Wallet().AddCoin(1000, true);
    GameContinueWindow* w = OpenContinue(21, 2);
    ASSERT_NE(w, nullptr);
    w->Click_Continue();
    Frames(30);
    EXPECT_FALSE(wm->IsActive(WindowIds::game_continue_window));
    EXPECT_EQ(Wallet().GetCoin(), 100);

    // Not enough for the third: nothing is charged and the offer waits.
    w = OpenContinue(21, 3);
    w->Click_Continue();
    Frames(30);
    EXPECT_TRUE(wm->IsActive(WindowIds::game_continue_window));
    EXPECT_EQ(Wallet().GetCoin(), 100);
    wm->Close(w);

    // The first failure with an ad ready: only a watched ad continues.
    rewarded.ready = true;
    w = OpenContinue(21, 1);
    w->Click_Continue();
    ASSERT_EQ(rewarded.placements, std::vector<std::string>{"Continue"});
    rewarded.pending(false);
    Frames(30);
    EXPECT_TRUE(wm->IsActive(WindowIds::game_continue_window));
    w->Click_Continue();
    rewarded.pending(true);
    Frames(30);
    EXPECT_FALSE(wm->IsActive(WindowIds::game_continue_window));
    EXPECT_EQ(Wallet().GetCoin(), 100);

    // Up to stage 20 it is free whatever the failure.
    w = OpenContinue(20, 5);
    w->Click_Continue();
    Frames(30);
    EXPECT_FALSE(wm->IsActive(WindowIds::game_continue_window));
    EXPECT_EQ(Wallet().GetCoin(), 100);
}

class ResultWindow : public LevelFlow
{
protected:
    GameResultWindow* Open(int score, int lastStage = 300)
    {
        match->m_StageIndex = 3;
        match->GameScore = score;
        match->m_CSD.scoreStar2 = 1000;
        match->m_CSD.scoreStar3 = 3000;
        // As the stage runner does when the play reports the clear: booked first, then shown.
        ClearBooking::Request clear;
        clear.stage = 3;
        clear.score = score;
        clear.scoreStar2 = 1000;
        clear.scoreStar3 = 3000;
        clear.lastStage = lastStage;
        windows.ClearBooked(ClearBooking::Book(game->m_GameData, prefs, clear));
        windows.OpenGameResultWindow();
        return wm->GetWindow<GameResultWindow>(WindowIds::game_result_window);
    }
    LevelFlowWindows windows;
    void RunUntilStarsEnd(GameResultWindow& w)
    {
        for (int i = 0; i < 600 && !w.m_aniEnd; ++i)
            Frames(1);
        ASSERT_TRUE(w.m_aniEnd);
    }
};

TEST_F(ResultWindow, TheStarsComeOneByOneAndTheirCoinsFlyToThePiggyBank)
{
    GameResultWindow* w = Open(5000);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_starCnt, 3);
    EXPECT_EQ(w->StarsShown(), 0);
    EXPECT_EQ(Wallet().GetCoin(), 30); // booked before any animation
    Frames(47);                        // just under 0.8 s
    EXPECT_EQ(w->StarsShown(), 0);
    Frames(2);
    EXPECT_EQ(w->StarsShown(), 1);
    RunUntilStarsEnd(*w);
    EXPECT_EQ(w->StarsShown(), 3);
    EXPECT_EQ(w->FlightsRunning(), 3); // one per new star
    Frames(90);
    EXPECT_EQ(w->FlightsRunning(), 0);
    EXPECT_EQ(w->nowgold, 30);
    EXPECT_EQ(w->m_beforeReservesCoin, 300);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "star3"), 1);
}

// Signed in to the game services, keeping the leaderboard reports.
struct SignedInServices final : IShellServices
{
    std::vector<std::string> boards;
    bool IsNetworkReachable() override { return true; }
    void GameServicesLogin() override {}
    bool IsSignedIn() override { return true; }
    void ReportScore(std::string_view b, long long v) override
    {
        boards.push_back(std::string(b) + "=" + std::to_string(v));
    }
    void ReportProgress(std::string_view, double) override {}
    void OpenAgreementWindow(std::function<void()>) override {}
    void RequestNotificationPermission() override {}
    NotificationPermission NotificationPermissionStatus() override { return NotificationPermission::Allowed; }
    void TimeInit() override {}
    void AdConsent(std::function<void()>) override {}
    void AdInit() override {}
    void LogRetention() override {}
    void LogDailyFirstOpen() override {}
    void RebuildStageList() override {}
    bool OpenUrl(std::string_view) override { return false; }
    void QuitApplication() override {}
    void RestartGame() override {}
    void OpenSavedGame(bool) override {}
    void ShowLeaderboards() override {}
    void ShowAchievements() override {}
    void SetPendingScreen(bool) override {}
    void GameServicesLogout() override {}
    std::string GraphicsDevice() override { return {}; }
};

// The newest stage cleared goes to the best-stage board: the stage before the current one, and the map's last
// stage, which the current stage never passes; the clear of an older stage does not.
TEST_F(ResultWindow, TheNewestStageClearedIsReportedTheMapsLastOneToo)
{
    SignedInServices services;
    game->services = &services;
    const struct
    {
        const char* name;
        int lastStage, current;
        bool reported;
    } cases[] = {{"the newest stage", 300, 3, true}, {"an older stage", 300, 9, false}, {"the map's last", 3, 3, true}};
    for (const auto& c : cases)
    {
        services.boards.clear();
        game->lastStage = c.lastStage;
        game->m_GameData.gameInfo.currentStage = c.current;
        GameResultWindow* w = Open(5000, c.lastStage); // stage 3
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::count(services.boards.begin(), services.boards.end(), "leaderboard_best_stage=3"),
                  c.reported ? 1 : 0)
            << c.name;
        wm->Close(w);
    }
    game->services = nullptr;
}

TEST_F(ResultWindow, PressesWaitForTheLastStarAndOnlyTheLastOneCounts)
{
    GameResultWindow* w = Open(5000);
    ASSERT_NE(w, nullptr);
    Frames(10);
    w->PlayExit();
    w->nextlevelclick();
    Frames(10);
    EXPECT_TRUE(wm->IsActive(WindowIds::game_result_window));
    EXPECT_FALSE(w->m_nextLevelClick);
    RunUntilStarsEnd(*w);
    EXPECT_TRUE(w->m_nextLevelClick); // next level ran, exit was dropped
    Frames(60);
    EXPECT_FALSE(wm->IsActive(WindowIds::game_result_window));

    // Next level twice after the stars: one interstitial, one close.
    rewarded.due = true;
    w = Open(5000);
    RunUntilStarsEnd(*w);
    w->nextlevelclick();
    w->nextlevelclick();
    EXPECT_EQ(rewarded.interstitials, 1);

    // Replay never waits.
    w = Open(5000);
    Frames(5);
    w->restartclick();
    Frames(60);
    EXPECT_FALSE(wm->IsActive(WindowIds::game_result_window));
}

TEST_F(ResultWindow, NoCoinsMeansNoAdOffersAndTheGiftWaitsForItsCoolDown)
{
    // A replay of a three-star stage pays nothing: both offers are off.
    StageSaveData& ssd = game->m_GameData.SSD_GetData(prefs, 3);
    ssd.m_bestStartCnt = 3;
    GameResultWindow* w = Open(5000);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_totalRewardGold, 0);
    EXPECT_FALSE(w->AdGoldEnabled());
    EXPECT_FALSE(w->AdItemEnabled());
    wm->Close(w);

    // A paying clear while the gift cools down: coins offer on, gift off with its time left shown.
    ssd.m_bestStartCnt = 0;
    FixedClock clock;
    TimeManager& time = scene.Create("TimeManager").Add<TimeManager>();
    time.clock = &clock;
    time.prefs = &prefs;
    time.Init();
    time.SetAdGiftCoolTime();
    clock.ms += 61'000; // 1 min 1 s later: 28:59 left
    w = Open(5000);
    EXPECT_TRUE(w->AdGoldEnabled());
    EXPECT_FALSE(w->AdItemEnabled());
    Frames(2);
    ASSERT_NE(w->m_adItemCoolLabel, nullptr);
    EXPECT_TRUE(w->m_adItemCoolLabel->GetObject().ActiveSelf());
    EXPECT_EQ(w->m_adItemCoolLabel->Text(), "28:59");
    wm->Close(w);

    clock.ms += 1800'000; // the cool-down is over
    ssd.m_bestStartCnt = 0;
    w = Open(5000);
    EXPECT_TRUE(w->AdItemEnabled());
    Frames(2);
    EXPECT_FALSE(w->m_adItemCoolLabel->GetObject().ActiveSelf());
}

// Takes what the reward window over the result window offers, without its ad.
void TakeReward(AdRewardWindow& box, const std::function<void(int)>& frames)
{
    box.OnClickOpen();
    for (int i = 0; i < 240 && box.GetPhase() != AdRewardWindow::Phase::Revealed; ++i)
        frames(1);
    ASSERT_EQ(box.GetPhase(), AdRewardWindow::Phase::Revealed);
    box.OnClickRecv();
}

TEST_F(ResultWindow, TheStarExchangePaysTwoDifferentBoostersAndTakesItsStarsOnlyOnTake)
{
    GameResultWindow* w = Open(5000);
    ASSERT_NE(w, nullptr);
    RunUntilStarsEnd(*w);
    Wallet().AddStar(20, true);
    const int stars = Wallet().GetStar();
    const int need = Wallet().GetMaxExchangesStar();
    const int done = Wallet().GetExchangesStar();
    const int before[3] = {Wallet().GetItemCount(0), Wallet().GetItemCount(1), Wallet().GetItemCount(2)};
    w->m_exchangesItme0 = 1;
    w->m_exchangesItme1 = 1; // a drawn pair that came out equal is drawn again
    w->OnClickExchangesStar();
    auto* box = wm->GetWindow<AdRewardWindow>(WindowIds::ad_reward_window);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(wm->IsActive(WindowIds::ad_reward_window));
    const int second = w->m_exchangesItme1;
    EXPECT_NE(second, 1);
    EXPECT_EQ(box->m_itemType[0], AdRewardWindow::ItemType::Item2);
    EXPECT_EQ(box->m_itemType[1], AdRewardWindow::Booster(second));
    EXPECT_EQ(box->m_titleLabel->Text(), "T80");
    EXPECT_EQ(Wallet().GetStar(), stars) << "the stars stay until the boosters are taken";
    TakeReward(*box, [this](int n) { Frames(n); });
    EXPECT_EQ(Wallet().GetStar(), stars - need);
    EXPECT_EQ(Wallet().GetExchangesStar(), done + 1);
    EXPECT_EQ(Wallet().GetItemCount(1), before[1] + 1);
    EXPECT_EQ(Wallet().GetItemCount(second), before[second] + 1);
    EXPECT_EQ(w->m_exchangesItme0, -1);
    EXPECT_EQ(w->m_exchangesItme1, -1);
}

// The medium rectangle stands under the result window; the gift box's window covers it, so it goes for as long as
// that window is open and comes back after, never for an ad-free player; the stage's top banner stays away.
TEST_F(ResultWindow, TheBottomBannerMakesWayForTheGiftBoxAndComesBackUnlessAdFree)
{
    for (const bool adFree : {false, true})
    {
        SCOPED_TRACE(adFree ? "ad-free" : "with ads");
        game->m_GameData.gameOption.AdsFree = adFree;
        rewarded.banners.clear();
        GameResultWindow* w = Open(5000);
        ASSERT_NE(w, nullptr);
        RunUntilStarsEnd(*w);
        const auto& b = rewarded.banners;
        EXPECT_NE(std::find(b.begin(), b.end(), "top hide"), b.end());
        EXPECT_EQ(std::count(b.begin(), b.end(), "bottom show") > 0, !adFree);
        ASSERT_FALSE(b.empty());
        EXPECT_EQ(b.back(), adFree ? "top hide" : "bottom show");

        Wallet().AddStar(Wallet().GetMaxExchangesStar(), true);
        w->OnClickExchangesStar();
        auto* box = wm->GetWindow<AdRewardWindow>(WindowIds::ad_reward_window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(b.back(), "bottom hide");
        TakeReward(*box, [this](int n) { Frames(n); });
        EXPECT_EQ(b.back(), adFree ? "bottom hide" : "bottom show");
        Frames(60); // the gift box's window closes over the result window

        w->Close();
        Frames(60);
        EXPECT_FALSE(wm->IsActive(WindowIds::game_result_window));
        EXPECT_EQ(b.back(), "bottom hide");
    }
}

TEST_F(ResultWindow, TheGiftPaysItsCoinsAndABoosterThenCoolsDown)
{
    FixedClock clock;
    TimeManager& time = scene.Create("TimeManager").Add<TimeManager>();
    time.clock = &clock;
    time.prefs = &prefs;
    time.Init();
    GameResultWindow* w = Open(5000);
    ASSERT_NE(w, nullptr);
    RunUntilStarsEnd(*w);
    ASSERT_TRUE(w->AdItemEnabled());
    const int coins = Wallet().GetCoin();
    const int total = w->m_totalRewardGold;
    rewarded.ready = true;
    w->OnClickAdItem();
    ASSERT_TRUE(rewarded.pending);
    rewarded.pending(true);
    auto* box = wm->GetWindow<AdRewardWindow>(WindowIds::ad_reward_window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_itemType[0], AdRewardWindow::ItemType::Gold);
    EXPECT_EQ(box->m_itemCount[0], PlayerAssetManager::RESULT_AD_COIN);
    EXPECT_NE(box->m_itemType[1], AdRewardWindow::ItemType::None);
    EXPECT_FALSE(time.IsAdGiftCoolTime());
    TakeReward(*box, [this](int n) { Frames(n); });
    EXPECT_EQ(Wallet().GetCoin(), coins + PlayerAssetManager::RESULT_AD_COIN);
    EXPECT_EQ(w->m_totalRewardGold, total + PlayerAssetManager::RESULT_AD_COIN);
    EXPECT_TRUE(time.IsAdGiftCoolTime());
    EXPECT_FALSE(w->AdItemEnabled());
}

TEST_F(LevelFlow, ReplayFromThePauseCountsAFailureOnlyWithFiveMovesOrFewerLeft)
{
    for (const auto& [moves, counted] : {std::pair{6, false}, std::pair{5, true}, std::pair{0, true}})
    {
        std::vector<std::pair<int, bool>> finished;
        match->stageFinished = [&finished](int stage, bool isFail) { finished.emplace_back(stage, isFail); };
        match->m_StageIndex = 4;
        match->m_CSD.limit_Move = moves;
        auto* w = wm->Open<PauseWindow>(WindowIds::pause_window, true);
        ASSERT_NE(w, nullptr);
        w->Replay();
        EXPECT_TRUE(finished.empty()); // nothing before the window has closed
        Frames(30);
        EXPECT_FALSE(wm->IsActive(WindowIds::pause_window));
        using Calls = std::vector<std::pair<int, bool>>;
        const Calls expected = counted ? Calls{{4, true}} : Calls{};
        EXPECT_EQ(finished, expected) << moves;
    }
}

// The windows that end an attempt without a clear count it in the saved stage record as a failure: the game-over
// window as it opens, the pause window's replay and quit once it has closed; resuming counts nothing.
TEST_F(LevelFlow, GameOverReplayAndQuitCountAFailedPlayInTheStageRecord)
{
    GamePlayServices services(*game, nullptr);
    match->m_services = &services;
    match->m_StageIndex = 4;
    match->m_CSD.limit_Move = 10;
    const auto stored = [this]
    {
        const auto record = GameData::SSD_Load(prefs, 4);
        return record ? std::pair{record->m_totalPlayCnt, record->m_totalFailCnt} : std::pair{-1, -1};
    };
    const struct
    {
        const char* what;
        std::function<void()> act;
        std::pair<int, int> playsAndFails;
    } cases[] = {
        {"game over",
         [this] { ASSERT_NE(wm->Open<GameOverWindow>(WindowIds::game_over_window, true), nullptr); },
         {1, 1}},
        {"pause replay", [this] { wm->Open<PauseWindow>(WindowIds::pause_window, true)->Replay(); }, {2, 2}},
        {"pause quit", [this] { wm->Open<PauseWindow>(WindowIds::pause_window, true)->QuitClick(); }, {3, 3}},
        {"pause resume", [this] { wm->Open<PauseWindow>(WindowIds::pause_window, true)->resumeClick(); }, {3, 3}},
    };
    for (const auto& c : cases)
    {
        c.act();
        Frames(30);
        wm->CloseAll();
        EXPECT_EQ(stored(), c.playsAndFails) << c.what;
    }
    match->m_services = nullptr;
}

TEST_F(LevelFlow, TheGoalsWindowClosesItselfAfterThreeSecondsAndThenPlayStarts)
{
    Stage stage;
    stage.missionInfo = {{MissionType::OrderN, MissionKind::Red, 12}, {MissionType::OrderN, MissionKind::Blue, 8}};
    LevelFlowWindows windows;
    int plays = 0;
    ASSERT_TRUE(windows.OpenMissionWindow(stage, [&plays] { ++plays; }));
    auto* w = wm->GetWindow<MissionWindow>(WindowIds::mission_window);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_mission.size(), 4u);
    EXPECT_TRUE(w->m_mission[1]->ActiveSelf());
    EXPECT_FALSE(w->m_mission[2]->ActiveSelf());
    EXPECT_FALSE(w->m_adObject->ActiveSelf()); // no ad ready, no offer
    Frames(170);
    EXPECT_TRUE(wm->IsActive(WindowIds::mission_window));
    Frames(40);
    EXPECT_FALSE(wm->IsActive(WindowIds::mission_window));
    EXPECT_EQ(plays, 1);

    // A stage without goals still gets the window, with no slot shown.
    stage.missionInfo.clear();
    ASSERT_TRUE(windows.OpenMissionWindow(stage, [&plays] { ++plays; }));
    for (eng::Object* slot : w->m_mission)
        EXPECT_FALSE(slot->ActiveSelf());
}

TEST_F(LevelFlow, AWatchedAdInTheGoalsWindowAddsThreeMovesBeforePlay)
{
    MissionManager& missions = scene.Create("MissionManager").Add<MissionManager>();
    missions.m_stage = &match->m_CSD;
    match->m_CSD.limit_Move = 10;
    rewarded.ready = true;
    Stage stage;
    stage.missionInfo = {{MissionType::OrderN, MissionKind::Red, 12}};
    LevelFlowWindows windows;
    int movesAtPlay = -1;
    ASSERT_TRUE(windows.OpenMissionWindow(stage, [&] { movesAtPlay = match->m_CSD.limit_Move; }));
    auto* w = wm->GetWindow<MissionWindow>(WindowIds::mission_window);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->m_adObject->ActiveSelf());
    w->AdView();
    ASSERT_EQ(rewarded.placements, std::vector<std::string>{"InGame"});
    Frames(400); // the ad is on: the window does not close by itself
    EXPECT_TRUE(wm->IsActive(WindowIds::mission_window));
    rewarded.pending(true);
    Frames(120);
    EXPECT_FALSE(wm->IsActive(WindowIds::mission_window));
    EXPECT_EQ(movesAtPlay, 13);
}

// The wallet's displays in the game: a change of the piggy bank rewrites the reserve read-out of the result window
// while it is shown, and leaves a closed one alone; on the world map the map's read-outs are refreshed.
TEST_F(ResultWindow, TheWalletRefreshesTheShownResultWindowsPiggyBankAndTheMapsReadOuts)
{
    WorldMapUI& bar = scene.Create("WorldMapUI").Add<WorldMapUI>();
    bar.game = game;
    bar.m_myCoin = &scene.Create("Coins", &bar.GetObject()).Add<eng::UiText>();
    bar.m_reservesCoin = &scene.Create("Piggy", &bar.GetObject()).Add<eng::UiText>();
    GameWalletDisplays displays(*game);
    displays.windows = wm;
    displays.bar = &bar;
    game->walletDisplays = &displays;
    PlayerAssetManager wallet(game->m_GameData, prefs, &displays);

    GameResultWindow* w = Open(5000);
    ASSERT_NE(w, nullptr);
    RunUntilStarsEnd(*w);
    Frames(90); // the new stars' coins have reached the piggy bank
    ASSERT_NE(w->m_reservesCoinLabel, nullptr);
    EXPECT_EQ(w->m_reservesCoinLabel->Text(), "300\n/3,000");
    EXPECT_FALSE(displays.IsWorldMapState());

    ASSERT_TRUE(wallet.UpdateReservesCoin(1250, true));
    EXPECT_EQ(w->m_reservesCoinLabel->Text(), "1,250\n/3,000");
    EXPECT_EQ(bar.m_reservesCoin->Text(), "1,250/3,000"); // the map's read-outs follow every change, shown or not
    ASSERT_TRUE(wallet.UpdateReservesCoin(4000, true));   // full: the count alone
    EXPECT_EQ(w->m_reservesCoinLabel->Text(), "3,000");
    EXPECT_EQ(bar.m_reservesCoin->Text(), "3,000");

    wm->Close(w);
    ASSERT_TRUE(wallet.UpdateReservesCoin(40, true));
    EXPECT_EQ(w->m_reservesCoinLabel->Text(), "3,000"); // a closed window is not written to
    EXPECT_EQ(bar.m_reservesCoin->Text(), "40/3,000");

    game->SetGameState(GAMESTATE::WorldMap);
    EXPECT_TRUE(displays.IsWorldMapState());
    const int before = wallet.GetCoin();
    wallet.AddCoin(150, true); // on the map the gain goes to the bar, which counts it up
    EXPECT_EQ(bar.m_myCoin->Text(), std::to_string(before + 50));
    EXPECT_TRUE(wallet.AddItem(1, 2)); // no booster slot to refresh yet
    Frames(6);
    EXPECT_EQ(bar.m_myCoin->Text(), FormatN0(before + 150));
}

} // namespace
} // namespace m3::test
