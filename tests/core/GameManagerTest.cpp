#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PrefsFixture.h"
#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "core/TableDataManager.h"
#include "core/Util.h"
#include "engine/scene/Engine.h"

namespace
{

using m3::GameManager;
using m3::GAMESTATE;

// Records what the shell asks; answers as the tests say.
struct FakeServices final : m3::IShellServices
{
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
        agreement = std::move(done);
    }
    void RequestNotificationPermission() override { Say("permission"); }
    m3::NotificationPermission NotificationPermissionStatus() override
    {
        return permissionFrames-- > 0 ? m3::NotificationPermission::Pending : m3::NotificationPermission::Allowed;
    }
    void TimeInit() override { Say("time"); }
    void AdConsent(std::function<void()> done) override
    {
        Say("consent");
        consent = std::move(done);
    }
    void AdInit() override { Say("ads"); }
    void LogRetention() override { Say("retention"); }
    void LogDailyFirstOpen() override { Say("daily"); }
    void RebuildStageList() override { Say("stagelist"); }
};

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
        log->push_back(gm->m_GameData.gameOption.GamePlayFirst ? "loadingEnd(first)" : "loadingEnd");
    }
};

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
                                if (m.starts_with("QV-")) log.push_back(std::string(m));
                            }};

    void SetUp() override
    {
        m3::Util::Debug::bLog = true;
        services.log = &log;
        gm = &engine.GetScene().Create("GameManager").Add<GameManager>();
        for (int i = 0; i < 3; ++i)
        {
            roots[i] = &engine.GetScene().Create("root").Add<Root>();
            roots[i]->m_GameState = static_cast<GAMESTATE>(i);
            roots[i]->log = &log;
            roots[i]->gm = gm;
            gm->m_uiRootInfo.push_back(roots[i]);
        }
        gm->m_uiRootInfo.push_back(nullptr); // empty entries are skipped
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

TEST_F(ShellFixture, SetGameStateEndsTheOldRootStartsTheNewAndIgnoresTheSameState)
{
    gm->SetGameState(GAMESTATE::Main);
    gm->SetGameState(GAMESTATE::Main);
    gm->SetGameState(GAMESTATE::WorldMap);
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
        EXPECT_FALSE(GameManager::EqualCurrentGameState(GAMESTATE::WorldMap));
    }
    EXPECT_EQ(GameManager::Instance(), gm);
}

TEST_F(ShellFixture, AchievementLadderReportsEachPassedStep)
{
    services.signedIn = true;
    gm->tables->Load_Achivement("0|20\n0|50\n0|100\n0|150\n");
    gm->m_GameData.gameAchivenment.ClearStageIndex = 1;
    gm->Service_AchivenmentCompare(GameManager::Achivenment::StageClear, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"achievement_stage_50_clear", "achievement_stage_100_clear"}));
    EXPECT_EQ(gm->m_GameData.gameAchivenment.ClearStageIndex, 3);
    log.clear();
    gm->Service_LeaderBoardUpdate(GameManager::LeaderBoard::BsetStage, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"leaderboard_best_stage=42"}));
    services.signedIn = false;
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
    for (const Case& c : {Case{1080, 1920, 5.9f}, Case{1536, 2048, 5.9f}, Case{1080, 2400, 7.37f},
                          Case{1200, 1600, 5.9f}, Case{1000, 1000, 5.9f}, Case{540, 960, 5.9f}})
        EXPECT_FLOAT_EQ(GameManager::CameraSizeFor(c.w, c.h), c.size) << c.w << "x" << c.h;
    EXPECT_EQ(GameManager::LanguageCode("fr_FR.UTF-8"), "fr");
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
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i)
        if ((had[i] = std::getenv(names[i]) != nullptr)) saved[i] = std::getenv(names[i]);
    for (const Case& c : cases)
    {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(GameManager::SystemLanguage(), c.expected);
    }
    for (int i = 0; i < 3; ++i)
        had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}

TEST_F(ShellFixture, DeveloperMarkersNeedTheSandboxFolder)
{
    const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "m3-markers";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "qv_stage");
    gm->markerBaseFolder = base;
    EXPECT_FALSE(gm->SandBoxMode());
    EXPECT_FALSE(gm->ModeCheck()); // qv_stage alone does nothing
    EXPECT_EQ(gm->m_GameData.gameInfo.currentStage, 1);
    std::filesystem::create_directories(base / "qv_sandbox");
    EXPECT_TRUE(gm->SandBoxMode());
    EXPECT_FALSE(gm->AdTest());
    gm->lastStage = 12; // only twelve stages ship: the unlock stops there
    EXPECT_TRUE(gm->ModeCheck());
    EXPECT_EQ(gm->m_GameData.gameInfo.currentStage, 12);
    for (int stage : {1, 11})
    {
        EXPECT_EQ(gm->m_GameData.SSD_GetData(prefs, stage).m_bestStartCnt, 3) << stage;
        EXPECT_EQ(gm->m_GameData.SSD_GetData(prefs, stage).m_bestScore, 0) << stage;
    }
    EXPECT_EQ(gm->m_GameData.SSD_GetData(prefs, 12).m_bestStartCnt, 0); // the stage to play next
    EXPECT_EQ(gm->m_GameData.SSD_GetData(prefs, 13).m_bestStartCnt, 0);
    std::filesystem::remove_all(base);
}

} // namespace
