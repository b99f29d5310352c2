/*
 * Runs the game shell, the loading overlay and the fan menu in a real scene, with fakes in place
 * of the platform services and the stage runner. The fakes, the state roots and the start-up
 * messages write to one shared list, so the order of events can be compared as strings.
 * ShellFixture wires the manager and steps the engine frame by frame; MenuFixture builds a menu on
 * top of it. Saves go to an in-memory store, which many tests read back to tell what was written
 * from what is merely held in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PrefsFixture.h"
#include "core/GameManager.h"
#include "core/IWalletDisplays.h"
#include "core/Loading.h"
#include "core/MenuManager.h"
#include "core/SceneContext.h"
#include "core/SoundManager.h"
#include "core/TableDataManager.h"
#include "core/Util.h"
#include "engine/render/Camera2D.h"
#include "engine/scene/Engine.h"

namespace
{

using m3::GameManager;
using m3::GAMESTATE;

// Records what the shell asks; answers as the tests say.
struct FakeServices final : m3::IShellServices
{
    // Say writes through this pointer, so it has to be set before the shell makes its first call;
    // SetUp aims it at the fixture's list.
    std::vector<std::string>* log = nullptr;
    bool signedIn = false;
    bool answerAgreement = false;
    int permissionFrames = 2; // pending for this many polls
    std::function<void()> agreement;
    std::function<void()> consent;
    void Say(std::string s) { log->push_back(std::move(s)); }
    bool IsNetworkReachable() override { return true; }
    void GameServicesLogin() override { Say("login"); }
    bool IsSignedIn() override { return signedIn; }
    void ReportScore(std::string_view b, long long v) override { Say(std::string(b) + "=" + std::to_string(v)); }
    void ReportProgress(std::string_view a, double) override { Say(std::string(a)); }
    void OpenAgreementWindow(std::function<void()> done) override
    {
        Say("agreement");
        // Kept instead of run: start-up stays at this step until the test calls agreement()
        // itself, which makes the waiting visible.
        agreement = std::move(done);
    }
    void RequestNotificationPermission() override { Say("permission"); }
    m3::NotificationPermission NotificationPermissionStatus() override
    {
        // The count drops after the comparison: with 2, the answers are Pending, Pending, then
        // Allowed.
        return permissionFrames-- > 0 ? m3::NotificationPermission::Pending : m3::NotificationPermission::Allowed;
    }
    int timeFrames = 0; // the time service's question is out for this many polls
    void TimeInit() override { Say("time"); }
    // With 0 the first poll is already answered yes; with 40, forty polls say no and the next one
    // yes.
    bool TimeReady() override { return timeFrames-- <= 0; }
    void AdConsent(std::function<void()> done) override
    {
        Say("consent");
        // Held back like the agreement's answer, so a test decides in which frame the consent flow
        // ends.
        consent = std::move(done);
    }
    void AdInit() override { Say("ads"); }
    void LogRetention() override { Say("retention"); }
    void LogDailyFirstOpen() override { Say("daily"); }
    void RebuildStageList() override { Say("stagelist"); }
    bool OpenUrl(std::string_view url) override
    {
        Say("url " + std::string(url));
        return true;
    }
    void QuitApplication() override { Say("quit"); }
    void RestartGame() override { Say("restart"); }
    void OpenSavedGame(bool save) override { Say(save ? "cloud save" : "cloud load"); }
    void ShowLeaderboards() override { Say("leaderboards"); }
    void ShowAchievements() override { Say("achievements"); }
    void SetPendingScreen(bool leaderboard) override { Say(leaderboard ? "pending boards" : "pending achievements"); }
    void GameServicesLogout() override { Say("logout"); }
    std::string GraphicsDevice() override { return "test"; }
};

// Stage starts go to the shared list, where a test can count them or find that none happened.
struct FakeStages final : m3::IStageRunner
{
    std::vector<std::string>* log = nullptr;
    bool IsPaused() override { return false; }
    bool IsStepClear() override { return false; }
    void SetBackground(int stage) override { log->push_back("background " + std::to_string(stage)); }
    void StartGame(int stage) override { log->push_back("stage " + std::to_string(stage)); }
    void EndGame() override { log->push_back("end game"); }
};

// Keeps its calls in a list of its own, apart from the shared log, so the wallet's refreshes can
// be compared without the shell's entries between them.
struct RecordingDisplays final : m3::IWalletDisplays
{
    std::vector<std::string> calls;
    [[nodiscard]] bool IsWorldMapState() const override { return false; }
    void UpdateAssets() override { calls.push_back("UpdateAssets"); }
    void GoldSetting(int amount) override { calls.push_back("GoldSetting " + std::to_string(amount)); }
    void CashItemUpdate(int idx) override { calls.push_back("CashItemUpdate " + std::to_string(idx)); }
    void UpdateReservesCoin() override { calls.push_back("UpdateReservesCoin"); }
    void UpdateAdRemoveBtn() override { calls.push_back("UpdateAdRemoveBtn"); }
};

// Serves both as the UI root of one game state and as the loading screen; the fixture gives the
// second role to roots[0]. The progress bar's entry therefore lands in the same list as the
// service calls around it.
struct Root final : eng::ComponentT<Root, m3::UI_Base>, m3::ILoadingScreen
{
    std::vector<std::string>* log = nullptr;
    GameManager* gm = nullptr;
    void StartUI() override { log->push_back("start" + std::to_string(static_cast<int>(m_GameState))); }
    void EndUI() override { log->push_back("end" + std::to_string(static_cast<int>(m_GameState))); }
    void ProgressLoading() override { log->push_back("bar"); }
    void ProgressState() override {}
    void ProgressLoadingEnd() override
    {
        // The flag is read at the moment of the call, so the entry shows whether first play was
        // still set when the loading screen ended. Clearing it earlier would log plain
        // "loadingEnd".
        log->push_back(gm->m_GameData.gameOption.GamePlayFirst ? "loadingEnd(first)" : "loadingEnd");
    }
};

// The members depend on their order: the context needs the engine's scene and the binding needs
// the context. They are destroyed in reverse, so the binding ends before the context and the scene
// it refers to.
struct ShellFixture : ::testing::Test
{
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    eng::MemoryKeyValueStore store;
    m3::SecurityPlayerPrefs prefs{store, m3::test::TestSecrets()};
    std::vector<std::string> log;
    FakeServices services;
    GameManager* gm = nullptr;
    Root* roots[3] = {};
    std::vector<std::string> lines;
    eng::ScopedLogSink sink{[this](eng::LogLevel, std::string_view, std::string_view m)
                            {
                                // Lets just the start-up step messages into the list, where they
                                // mark the steps between the service calls; other log output would
                                // break the exact comparisons.
                                if (m.starts_with("QV-")) log.push_back(std::string(m));
                            }};

    void SetUp() override
    {
        // This switch outlives the fixture object, so TearDown turns it off again for the tests
        // that follow in the same process.
        m3::Util::Debug::bLog = true;
        services.log = &log;
        gm = &engine.GetScene().Create("GameManager").Add<GameManager>();
        for (int i = 0; i < 3; ++i)
        {
            roots[i] = &engine.GetScene().Create("root").Add<Root>();
            // Root i stands for the state with value i, and that value is the number in its
            // entries: "start0" is Main opening, "start1" WorldMap.
            roots[i]->m_GameState = static_cast<GAMESTATE>(i);
            roots[i]->log = &log;
            roots[i]->gm = gm;
            gm->m_uiRootInfo.push_back(roots[i]);
        }
        gm->m_uiRootInfo.push_back(nullptr); // empty entries are skipped
        // The manager gets plain pointers to the fixture's members, so a test can swap or clear
        // one later, as the wallet test does with the store.
        gm->prefs = &prefs;
        gm->services = &services;
        gm->loadingScreen = roots[0];
        gm->tables = m3::TableDataManager::Instance();
    }
    void TearDown() override { m3::Util::Debug::bLog = false; }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step();
    }
};

TEST_F(ShellFixture, StartUpRunsItsStepsInOrderAndWaitsOnTheirAnswers)
{
    // Asks for the terms at start-up. The next test leaves this flag alone and reaches the consent
    // flow without answering an agreement.
    gm->m_Agreement = true;
    gm->Begin();
    Run(10);
    // Waiting on the agreement window: nothing after step 3 has run.
    EXPECT_EQ(log, (std::vector<std::string>{"start0", "QV-Process1", "login", "bar", "QV-Process 2", "QV-Process 3",
                                             "agreement"}));
    services.agreement();
    Run(10);
    EXPECT_EQ(log.back(), "consent"); // waiting on the consent flow
    services.consent();
    Run(10);
    // The first seven entries were compared above, so index 7 is the first one written after the
    // agreement was answered. In the tail, "time" comes before "consent": the question is put
    // first and its answer is not waited for.
    const std::vector<std::string> tail(log.begin() + 7, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"QV-Process 4", "permission", "time", "consent", "ads", "QV-Process 5",
                                              "loadingEnd(first)", "retention", "daily"}));
    EXPECT_TRUE(gm->IsRequestNotificationPermission);
    EXPECT_TRUE(gm->startupDone);
    // First play is cleared only after the loading screen's end, and saved.
    EXPECT_FALSE(gm->m_GameData.gameOption.GamePlayFirst);
    auto saved = m3::GameData::LoadData(prefs);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->gameOption.GamePlayFirst);
}

// The time server is asked off the main thread and may take its 3 s: start-up goes on to the consent flow and the
// first screen meanwhile, checks the answer once a frame, and writes the day's logs only once it is in.
TEST_F(ShellFixture, StartUpGoesOnWhileTheTimeQuestionIsOut)
{
    // Longer than the 20 frames run up to the first screen, so the answer is still out when that
    // screen is checked. The 40 further frames then use up the remaining polls.
    services.timeFrames = 40;
    gm->Begin();
    Run(10);
    EXPECT_EQ(log.back(), "consent");
    services.consent();
    Run(10);
    EXPECT_TRUE(gm->startupDone);
    EXPECT_EQ(gm->GetGameState(), GAMESTATE::Main);
    EXPECT_EQ(std::count(log.begin(), log.end(), "retention"), 0);
    Run(40);
    const std::vector<std::string> tail(log.end() - 2, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"retention", "daily"}));
}

TEST_F(ShellFixture, SetGameStateEndsTheOldRootStartsTheNewAndIgnoresTheSameState)
{
    gm->SetGameState(GAMESTATE::Main);
    gm->SetGameState(GAMESTATE::Main);
    gm->SetGameState(GAMESTATE::WorldMap);
    // The repeated Main adds no entry, and end0 stands before start1: the old root is closed
    // before the new one opens.
    EXPECT_EQ(log, (std::vector<std::string>{"start0", "end0", "start1"}));
    EXPECT_TRUE(roots[1]->GetObject().ActiveSelf());
    EXPECT_FALSE(roots[0]->GetObject().ActiveSelf());
    EXPECT_TRUE(GameManager::EqualCurrentGameState(GAMESTATE::WorldMap));
    EXPECT_EQ(gm->GetGameState(), GAMESTATE::WorldMap);
}

// The instance is the bound scene's game manager: a copy made in the scene does not take over, and another
// scene bound in its place answers for itself.
TEST_F(ShellFixture, InstanceIsTheBoundScenesGameManager)
{
    EXPECT_EQ(GameManager::Instance(), gm);
    gm->SetGameState(GAMESTATE::WorldMap);
    eng::Object& copy = engine.GetScene().Instantiate(gm->GetObject());
    // Checked with the copy present and again after its removal, since either step could move the
    // instance to another object or leave it empty.
    EXPECT_EQ(GameManager::Instance(), gm);
    engine.GetScene().Destroy(copy);
    engine.GetScene().CommitPending();
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_TRUE(GameManager::EqualCurrentGameState(GAMESTATE::WorldMap));
    {
        eng::Scene other;
        m3::SceneContext otherContext{other};
        m3::SceneContext::Bind inner{otherContext};
        EXPECT_EQ(GameManager::Instance(), nullptr);
        // With no manager in the bound scene the static query answers false, although gm itself is
        // still on WorldMap. Once the inner binding goes out of scope, the outer scene answers
        // again.
        EXPECT_FALSE(GameManager::EqualCurrentGameState(GAMESTATE::WorldMap));
    }
    EXPECT_EQ(GameManager::Instance(), gm);
}

TEST_F(ShellFixture, AchievementLadderReportsEachPassedStep)
{
    services.signedIn = true;
    gm->tables->Load_Achivement("0|20\n0|50\n0|100\n0|150\n");
    // The index is the next step to report: 1 means the step of 20 is done. A value of 120 passes
    // 50 and 100 but not 150, so two achievements go out and the index stops at 3.
    gm->m_GameData.gameAchivenment.ClearStageIndex = 1;
    gm->Service_AchivenmentCompare(GameManager::Achivenment::StageClear, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"achievement_stage_50_clear", "achievement_stage_100_clear"}));
    EXPECT_EQ(gm->m_GameData.gameAchivenment.ClearStageIndex, 3);
    log.clear();
    gm->Service_LeaderBoardUpdate(GameManager::LeaderBoard::BsetStage, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"leaderboard_best_stage=42"}));
    services.signedIn = false;
    // While signed out, 1000 would pass the step of 150, yet the index stays at 3. Moving it
    // without a report would lose that achievement for good, because the ladder goes on from the
    // index.
    gm->Service_AchivenmentCompare(GameManager::Achivenment::StageClear, 1000);
    EXPECT_EQ(gm->m_GameData.gameAchivenment.ClearStageIndex, 3);
}

TEST(GameManagerRules, CameraSizeAndLanguageCode)
{
    struct Case
    {
        int w, h;
        float size;
    };
    // Shapes up to 16:9, such as 1080 by 1920, and squarer ones down to 1000 by 1000 keep 5.9. The
    // taller 1080 by 2400 gets the larger size.
    for (const Case& c : {Case{1080, 1920, 5.9f}, Case{1536, 2048, 5.9f}, Case{1080, 2400, 7.37f},
                          Case{1200, 1600, 5.9f}, Case{1000, 1000, 5.9f}, Case{540, 960, 5.9f}})
        EXPECT_FLOAT_EQ(GameManager::CameraSizeFor(c.w, c.h), c.size) << c.w << "x" << c.h;
    EXPECT_EQ(GameManager::LanguageCode("fr_FR.UTF-8"), "fr");
    // Chinese keeps its region, in lower case, while French is cut to the language alone. Russian
    // and an empty locale both come out as "en".
    EXPECT_EQ(GameManager::LanguageCode("zh_TW.UTF-8"), "zh_tw");
    EXPECT_EQ(GameManager::LanguageCode("ru_RU.UTF-8"), "en");
    EXPECT_EQ(GameManager::LanguageCode(""), "en");
}

TEST(GameManagerRules, TheSystemLanguageFollowsTheLocaleVariablesInOrder)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::string expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8"},
        {nullptr, "fr_FR.UTF-8", "ja_JP.UTF-8", "fr_FR.UTF-8"},
        {"", "", "ja_JP.UTF-8", "ja_JP.UTF-8"}, // empty counts as unset
        {nullptr, nullptr, nullptr, ""},
    };
    // The order has to match that of the values array in the loop below, since both are walked
    // with the same index.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3];
    // Copied into strings because the setenv calls below may invalidate the pointer getenv
    // returned. The flag keeps an unset variable apart from an empty one, so the last loop can put
    // back either state.
    for (int i = 0; i < 3; ++i)
        if ((had[i] = std::getenv(names[i]) != nullptr)) saved[i] = std::getenv(names[i]);
    for (const Case& c : cases)
    {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        // EXPECT rather than ASSERT: a failed case must still reach the restoring loop, or the
        // changed locale would stay with the rest of the process.
        EXPECT_EQ(GameManager::SystemLanguage(), c.expected);
    }
    for (int i = 0; i < 3; ++i)
        had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}

TEST_F(ShellFixture, DeveloperMarkersNeedTheSandboxFolder)
{
    const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "m3-markers";
    // Clears what an interrupted earlier run may have left; an old qv_sandbox folder would turn
    // the first two checks around.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "qv_stage");
    gm->markerBaseFolder = base;
    EXPECT_FALSE(gm->SandBoxMode());
    EXPECT_FALSE(gm->ModeCheck()); // qv_stage alone does nothing
    EXPECT_EQ(gm->m_GameData.gameInfo.currentStage, 1);
    std::filesystem::create_directories(base / "qv_sandbox");
    EXPECT_TRUE(gm->SandBoxMode());
    // The sandbox folder does not switch the ad test on by itself.
    EXPECT_FALSE(gm->AdTest());
    gm->lastStage = 12; // only twelve stages ship: the unlock stops there
    m3::StageSaveData& played = gm->m_GameData.SSD_GetData(prefs, 4);
    // Gives stage 4 a record before the unlock, so the loop below can show that a played stage is
    // overwritten in the same way as the untouched stages 1 and 11.
    played.SetBestScore(prefs, 5000, true);
    played.SetBestStarCount(prefs, 1, true);
    RecordingDisplays displays;
    gm->walletDisplays = &displays;
    EXPECT_TRUE(gm->ModeCheck());
    EXPECT_EQ(gm->m_GameData.gameInfo.currentStage, 12);
    EXPECT_EQ(gm->m_GameData.gameAsset.MyStar, 100);
    EXPECT_EQ(gm->m_GameData.gameAsset.MyReservesGold, 3000);
    EXPECT_EQ(displays.calls, (std::vector<std::string>{"UpdateAssets", "UpdateAssets"})) << "stars, then piggy bank";
    // The first stage, the one with a record, and the last one below the new current stage 12.
    for (int stage : {1, 4, 11})
    {
        EXPECT_EQ(gm->m_GameData.SSD_GetData(prefs, stage).m_bestStartCnt, 3) << stage;
        EXPECT_EQ(gm->m_GameData.SSD_GetData(prefs, stage).m_bestScore, 0) << stage << ": set, not kept";
        const auto stored = m3::GameData::SSD_Load(prefs, stage);
        ASSERT_TRUE(stored) << stage;
        EXPECT_EQ(stored->m_bestStartCnt, 3) << stage;
        EXPECT_EQ(stored->m_bestScore, 0) << stage;
    }
    for (int i = 0; i < m3::GameAsset::kBoosterCount; ++i)
        EXPECT_FALSE(gm->m_GameData.gameAsset.CashItemCover[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(m3::GameData::LoadData(prefs)->gameInfo.currentStage, 12);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stagelist"), 1) << "the stage list is rebuilt";
    EXPECT_EQ(gm->m_GameData.SSD_GetData(prefs, 12).m_bestStartCnt, 0); // the stage to play next
    EXPECT_EQ(gm->m_GameData.SSD_GetData(prefs, 13).m_bestStartCnt, 0);
    std::filesystem::remove_all(base);
}

// The saved switches are the sound's from the first step of start-up on: a stage started straight away (from the
// command line or the editor) already plays by them, before any frame and without the loading screen's end.
TEST_F(ShellFixture, TheSavedSoundOptionsApplyAsSoonAsTheSaveIsLoaded)
{
    m3::GameData saved;
    saved.gameOption.Bg_Snd = false;
    saved.gameOption.Effect_Snd = false;
    ASSERT_TRUE(saved.SaveData(prefs));
    m3::SoundManager* sound = m3::SoundManager::Instance();
    // Both switches have to be on beforehand, otherwise the checks after Begin would pass without
    // the saved options having been applied.
    ASSERT_TRUE(sound->isBGM && sound->isEffect);
    gm->sound = sound;
    gm->isPlayFromEditor = true;
    // No frame is run after this: the options have to be in force by the time Begin returns.
    gm->Begin();
    EXPECT_FALSE(sound->isBGM);
    EXPECT_FALSE(sound->isEffect);
}

TEST_F(ShellFixture, GameDataLoadReadsTheStoreAgainWithAnEmptyStageMap)
{
    gm->GameDataLoad();
    EXPECT_TRUE(gm->hasGameData);
    // Three kinds of state are set up for the reload: 70 coins that get saved, an entry for stage
    // 3 in the map, and later 5 coins that are not saved. The reload must bring back 70 and drop
    // the entry.
    gm->m_GameData.gameAsset.MyGold = 70;
    (void)gm->m_GameData.SSD_GetData(prefs, 3);
    ASSERT_TRUE(gm->m_GameData.SaveData(prefs));
    gm->m_GameData.gameAsset.MyGold = 5; // not saved
    gm->GameDataLoad();
    EXPECT_EQ(gm->m_GameData.gameAsset.MyGold, 70);
    EXPECT_TRUE(gm->m_GameData.stageSaveDatas.empty());
    store.DeleteAll(); // a reset: fresh defaults
    gm->GameDataLoad();
    EXPECT_EQ(gm->m_GameData.gameAsset.MyGold, 0);
    EXPECT_TRUE(gm->m_GameData.gameOption.GamePlayFirst);
}

// The full reset of the settings: the store's own table is emptied (progress, coins, the accepted terms), the
// ad-free state alone survives, and the next start asks for the terms again.
TEST_F(ShellFixture, AResetEmptiesTheStoreKeepsAdsFreeAndAsksForTheTermsAgain)
{
    gm->GameDataLoad();
    gm->m_GameData.gameAsset.MyGold = 900;
    gm->m_GameData.gameOption.AdsFree = true;
    gm->m_GameData.SSD_GetData(prefs, 4).m_bestScore = 12000;
    ASSERT_TRUE(gm->m_GameData.SSD_GetData(prefs, 4).Save(prefs));
    prefs.SetInt("GamePlayAgreement", 1);
    ASSERT_TRUE(gm->m_GameData.SaveData(prefs));

    // The old save is deleted along with everything else, so the ad-free flag has to be carried
    // over into a newly written one. Coins fall from 900 to 0 and stage 4 has no record left,
    // while AdsFree is still true in the store.
    ASSERT_TRUE(gm->ResetGameData());
    EXPECT_EQ(prefs.GetInt("GamePlayAgreement", 0), 0);
    EXPECT_FALSE(m3::GameData::SSD_Load(prefs, 4).has_value());
    const auto saved = m3::GameData::LoadData(prefs);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->gameAsset.MyGold, 0);
    EXPECT_TRUE(saved->gameOption.AdsFree);
    EXPECT_TRUE(saved->gameOption.GamePlayFirst);

    // A start over the reset store waits on the terms again.
    gm->m_Agreement = true;
    gm->Begin();
    Run(10);
    EXPECT_EQ(log.back(), "agreement");
}

TEST_F(ShellFixture, TheWalletRefreshesTheDisplaysTheShellWasGiven)
{
    RecordingDisplays displays;
    gm->walletDisplays = &displays;
    ASSERT_TRUE(gm->Wallet());
    gm->Wallet()->AddCoin(10, true);
    EXPECT_TRUE(gm->Wallet()->AddItem(2, 1));
    // A change of coins refreshes the assets display; a change of boosters updates the one item
    // concerned, here index 2.
    EXPECT_EQ(displays.calls, (std::vector<std::string>{"UpdateAssets", "CashItemUpdate 2"}));
    EXPECT_EQ(gm->m_GameData.gameAsset.MyGold, 10);
    EXPECT_EQ(m3::GameData::LoadData(prefs)->gameAsset.MyGold, 10);
    // Wallet() looks at the store pointer again on this call, so a shell that gave out a wallet a
    // moment ago now gives none.
    gm->prefs = nullptr;
    EXPECT_FALSE(gm->Wallet()) << "no store, no wallet";
}

// The output is watched after every frame's updates: a change of the window or of the picture's area sets the
// cameras and is announced once; an unchanged one is not.
TEST_F(ShellFixture, TheScreenCheckSetsTheCamerasAndAnnouncesEachChangeOnce)
{
    eng::ScreenFacts now{540, 960, 540, 960};
    eng::Camera2D board({0.0f, 0.0f}, 1.0f);
    int announced = 0;
    // The event is static and outlives this test, while the handler refers to a local counter. It
    // must be unsubscribed before the function ends, or a later announcement would write to a dead
    // variable.
    const auto token = GameManager::ResolutionChange.Subscribe([&] { ++announced; });
    GameManager& shell = *gm;
    // Reads the local by reference, so assigning to it is all a test needs to do to resize the
    // screen; the shell notices at its next check.
    shell.screen = [&] { return now; };
    shell.m_matchCamera = &board;
    shell.Begin(); // the scene starts: the cameras take the screen's size, nothing is announced
    EXPECT_FLOAT_EQ(board.HalfHeight(), 5.9f);
    Run(2);
    EXPECT_EQ(announced, 0);
    now = {1080, 2400, 1080, 2400}; // a taller screen shows more of the world above and below
    Run(1);
    EXPECT_EQ(announced, 1);
    EXPECT_FLOAT_EQ(board.HalfHeight(), 7.37f);
    EXPECT_EQ(shell.m_currentScreenHeight, 2400);
    Run(3);
    EXPECT_EQ(announced, 1);
    now.resolutionWidth = 1200; // the window alone changed
    Run(1);
    EXPECT_EQ(announced, 2);
    // The camera follows the picture's area, still 1080 by 2400, so its size holds at 7.37
    // although the window's change is announced.
    EXPECT_FLOAT_EQ(board.HalfHeight(), 7.37f);
    GameManager::ResolutionChange.Unsubscribe(token);
}

TEST_F(ShellFixture, TheLoadingOverlayShowsItsSpinnerAndStartsHiddenUnlessAsked)
{
    eng::Scene& scene = engine.GetScene();
    eng::Object& root = scene.Create("Loading");
    eng::Object& overlay = scene.Create("root", &root);
    eng::Object& spinner = scene.Create("loading1", &overlay);
    // Starts hidden, so that the later check proves that SetShow with the Icon type turns the
    // spinner on, not just the overlay around it.
    spinner.SetActive(false);
    m3::Loading& loading = root.Add<m3::Loading>();
    loading.root = overlay.GetHandle();
    loading.loading1 = spinner.GetHandle();
    loading.Begin();
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_EQ(m3::Loading::Instance(), &loading);
    std::vector<std::string> lines;
    // The fixture's own sink keeps only messages starting with "QV-", so the overlay's line needs
    // a second one.
    eng::ScopedLogSink sink{[&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); }};
    loading.SetShow(true, m3::Loading::LoadingType::Icon);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_TRUE(spinner.ActiveSelf());
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading Set : true"}));
    loading.SetShow(false);
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_FALSE(loading.m_isShow);
    loading.SetShow(true);
    loading.Begin(); // asked for before the scene started: stays shown
    EXPECT_TRUE(overlay.ActiveSelf());
}

// Adds a menu with three fan buttons, a turning icon and a pair of covers for each of the two
// sound switches. The base SetUp has to run first, since the menu is wired to the manager and the
// log made there.
struct MenuFixture : ShellFixture
{
    FakeStages stages;
    m3::SoundManager* sound = nullptr;
    m3::MenuManager* menu = nullptr;
    eng::Object* container = nullptr;
    eng::Object* icon = nullptr;
    std::vector<eng::Object*> buttons;
    std::vector<eng::Object*> offCovers;
    std::vector<eng::Object*> onCovers;
    std::vector<std::string> windows;

    void SetUp() override
    {
        ShellFixture::SetUp();
        stages.log = &log;
        gm->stageRunner = &stages;
        gm->GameDataLoad();
        sound = m3::SoundManager::Instance(); // unconfigured: switches without an output
        eng::Scene& scene = engine.GetScene();
        eng::Object& root = scene.Create("Menu");
        // Inactive while it is being put together and switched on as the last step, so the menu
        // comes to life with its handles, sound and game already in place.
        root.SetActive(false);
        container = &scene.Create("Option", &root);
        container->SetActive(false);
        for (int i = 0; i < 3; ++i)
            buttons.push_back(&scene.Create("button", container));
        icon = &scene.Create("icon", &root);
        // Index 0 is the background music and index 1 the effects. The first list holds the covers
        // shown when a switch is off, the second those shown when it is on.
        for (int i = 0; i < 2; ++i)
        {
            offCovers.push_back(&scene.Create("off", &root));
            onCovers.push_back(&scene.Create("on", &root));
        }
        menu = &root.Add<m3::MenuManager>();
        menu->game = gm;
        menu->sound = sound;
        menu->openWindow = [this](std::string_view id) { windows.emplace_back(id); };
        menu->m_Option = container->GetHandle();
        for (eng::Object* b : buttons)
            menu->m_OptionObjs.push_back(b->GetHandle());
        for (int i = 0; i < 2; ++i)
        {
            menu->m_OptionCoverObjs.push_back(offCovers[static_cast<std::size_t>(i)]->GetHandle());
            menu->m_OptionCoverObjs2.push_back(onCovers[static_cast<std::size_t>(i)]->GetHandle());
        }
        menu->m_OptionImage = icon->GetHandle();
        root.SetActive(true);
    }
    // Counts sixty frames to the second. Adding 0.5 rounds to the nearest frame, so a product just
    // under a whole number does not lose one: 0.1 s gives 6 frames, 0.25 s gives 15.
    void Seconds(float s) { Run(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(MenuFixture, TheFanOpensButtonByButtonAndHidesOnlyWhenTheLastHasReturned)
{
    menu->moveToOption();
    EXPECT_TRUE(menu->isOpen);
    EXPECT_TRUE(container->ActiveSelf());
    Run(1);
    EXPECT_FLOAT_EQ(buttons[0]->LocalPosition().y, 120.0f) << "button 0 moves in no time";
    Seconds(0.1f);
    // Button i travels to 120 * (i + 1) and takes longer the higher it goes. After 7 frames button
    // 1 has arrived at 240 and button 2 is still on its way to 360; six more frames bring it
    // there.
    EXPECT_FLOAT_EQ(buttons[1]->LocalPosition().y, 240.0f);
    EXPECT_LT(buttons[2]->LocalPosition().y, 360.0f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(buttons[2]->LocalPosition().y, 360.0f);
    // The icon's half turn outlasts the buttons: it is unfinished at frame 13, when the last
    // button has arrived, and complete by frame 28.
    EXPECT_LT(icon->LocalEuler().z, 180.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(icon->LocalEuler().z, 180.0f);

    menu->OpenOptionMenu(true); // already open: nothing restarts
    Run(1);
    EXPECT_FLOAT_EQ(buttons[2]->LocalPosition().y, 360.0f);

    menu->moveToOption();
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(buttons[1]->LocalPosition().y, 0.0f);
    EXPECT_GT(buttons[2]->LocalPosition().y, 0.0f);
    EXPECT_TRUE(container->ActiveSelf()) << "the last button is still on its way";
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(buttons[2]->LocalPosition().y, 0.0f);
    // Hiding the container any sooner would make button 2 vanish halfway, which is why it goes
    // with the last arrival and not with the click.
    EXPECT_FALSE(container->ActiveSelf());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(icon->LocalEuler().z, 0.0f);
}

TEST_F(MenuFixture, TheSwitchesShowTheirCoversAndSaveTheirOptions)
{
    EXPECT_TRUE(onCovers[0]->ActiveSelf());
    EXPECT_FALSE(offCovers[0]->ActiveSelf());
    menu->BGSoundSetting();
    EXPECT_FALSE(sound->isBGM);
    EXPECT_TRUE(offCovers[0]->ActiveSelf());
    EXPECT_FALSE(onCovers[0]->ActiveSelf());
    EXPECT_TRUE(onCovers[1]->ActiveSelf()) << "the effect switch is unchanged";
    menu->EffectSoundSetting();
    EXPECT_TRUE(offCovers[1]->ActiveSelf());
    const auto stored = m3::GameData::LoadData(prefs);
    ASSERT_TRUE(stored);
    // Each switch saves its own option: the test never calls SaveData here, yet both are off in
    // the store.
    EXPECT_FALSE(stored->gameOption.Bg_Snd);
    EXPECT_FALSE(stored->gameOption.Effect_Snd);

    // Switched elsewhere (the pause window): the menu icon shows the switches as they are now.
    sound->isBGM = true;
    menu->moveToOption();
    EXPECT_TRUE(onCovers[0]->ActiveSelf());
}

TEST_F(MenuFixture, TheWindowButtonsOpenTheirWindowAndCloseTheFanAndPlayStartsTheNextStage)
{
    menu->moveToOption();
    menu->moveToShop();
    EXPECT_FALSE(menu->isOpen);
    menu->moveToGameCenter();
    menu->OpenOptionPopup();
    menu->OnExitClick();
    // One entry per click, in the order of the four calls above. The fan was open for the first
    // alone, and the shop click closed it.
    EXPECT_EQ(windows,
              (std::vector<std::string>{"shop_window", "game_center_window", "option_window", "game_quit_window"}));

    gm->m_GameData.gameInfo.currentStage = 7;
    bool last = true;
    // Captured by reference, so the same menu can be asked twice with different answers.
    menu->isLastStage = [&] { return last; };
    menu->StartBtn();
    // Frames are run before each count, so a start that took effect a frame late would still be
    // seen.
    Run(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stage 7"), 0) << "nothing past the last stage";
    last = false;
    menu->StartBtn();
    Run(2);
    EXPECT_EQ(gm->GetGameState(), GAMESTATE::ThreeMatch);
    // Exactly one start over both clicks: the refused one was not kept back and carried out later.
    // The number comes from the current stage set above.
    EXPECT_EQ(std::count(log.begin(), log.end(), "stage 7"), 1);
}

} // namespace
