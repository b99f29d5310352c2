#include "ui/flow/GamePlayServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/IAnalytics.h"
#include "core/PrefsFixture.h"
#include "core/SceneContext.h"
#include "engine/scene/Engine.h"
#include "engine/storage/KeyValueStore.h"

namespace
{

struct RecordingAnalytics final : m3::IAnalytics
{
    std::vector<std::string> calls;
    void Add(const char* name, std::initializer_list<int> values)
    {
        std::string line = name;
        for (int v : values)
            line += " " + std::to_string(v);
        calls.push_back(line);
    }
    void LogEvent_Enter(int s, int p) override { Add("Enter", {s, p}); }
    void LogEvent_Play(int s, int p) override { Add("Play", {s, p}); }
    void LogEvent_Clear(int s, int c, int p) override { Add("Clear", {s, c, p}); }
    void LogEvent_Fail(int s, int f, int p) override { Add("Fail", {s, f, p}); }
    void LogEvent_Continue(int s, int c) override { Add("Continue", {s, c}); }
    void LogEvent_Score(int s, int v) override { Add("Score", {s, v}); }
    void LogEvent_Star(int s, int v) override { Add("Star", {s, v}); }
    void LogDayCounter(int d, int s) override { Add("DayCounter", {d, s}); }
    void LogEvent_CashItem_H(int s, int n) override { Add("CashItem_H", {s, n}); }
    void LogEvent_CashItem_B(int s, int n) override { Add("CashItem_B", {s, n}); }
    void LogEvent_CashItem_L(int s, int n) override { Add("CashItem_L", {s, n}); }
    void LogEvent_PlayTime(int s, int t) override { Add("PlayTime", {s, t}); }
};

struct Counts
{
    int plays, clears, fails;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// What the store holds for the stage, read as a later run would; none when nothing was written.
std::optional<Counts> Stored(m3::SecurityPlayerPrefs& prefs, int stage)
{
    const auto record = m3::GameData::SSD_Load(prefs, stage);
    if (!record) return std::nullopt;
    return Counts{record->m_totalPlayCnt, record->m_totalClearCnt, record->m_totalFailCnt};
}

// The counters of the stage record: a play and a clear are counted in the run's record and wait for its save, a
// failure is written at once with everything counted before it.
TEST(GamePlayServices, CountsPlaysClearsAndFailsInTheStageRecordAndSavesAsTheRulesSay)
{
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    eng::MemoryKeyValueStore store;
    m3::SecurityPlayerPrefs prefs(store, m3::test::TestSecrets());
    m3::GameManager& game = engine.GetScene().Create("GameManager").Add<m3::GameManager>();
    game.prefs = &prefs;
    RecordingAnalytics analytics;
    m3::GamePlayServices services(game, &analytics);

    enum class Op
    {
        Play,
        Clear,
        Fail,
        Save
    };
    struct Step
    {
        Op op;
        int returns; // the new count (ignored for Save)
        Counts counted;
        std::optional<Counts> stored;
    };
    const std::vector<Step> steps = {
        {Op::Play, 1, {1, 0, 0}, std::nullopt},    {Op::Clear, 1, {1, 1, 0}, std::nullopt},
        {Op::Save, 0, {1, 1, 0}, Counts{1, 1, 0}}, {Op::Play, 2, {2, 1, 0}, Counts{1, 1, 0}},
        {Op::Fail, 1, {2, 1, 1}, Counts{2, 1, 1}}, {Op::Play, 3, {3, 1, 1}, Counts{2, 1, 1}},
        {Op::Save, 0, {3, 1, 1}, Counts{3, 1, 1}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.op)
        {
        case Op::Play:
            EXPECT_EQ(services.TotalPlayCntPlus(4), s.returns);
            break;
        case Op::Clear:
            EXPECT_EQ(services.TotalClearCntPlus(4), s.returns);
            break;
        case Op::Fail:
            EXPECT_EQ(services.TotalFailCntPlus(4), s.returns);
            break;
        case Op::Save:
            services.SaveStageRecord(4);
            break;
        }
        const m3::StageSaveData& run = game.m_GameData.SSD_GetData(prefs, 4);
        EXPECT_EQ((Counts{run.m_totalPlayCnt, run.m_totalClearCnt, run.m_totalFailCnt}), s.counted);
        EXPECT_EQ(services.TotalPlayCnt(4), s.counted.plays);
        EXPECT_EQ(Stored(prefs, 4), s.stored);
    }
    EXPECT_EQ(Stored(prefs, 5), std::nullopt); // other stages are left alone
    EXPECT_TRUE(analytics.calls.empty());
}

// The rest of what the play asks: the stage being played goes to the stage list, the newest stage comes from the
// save data, the events reach the analytics given, and the play time is real time since the services were made.
TEST(GamePlayServices, ReportsTheStageTheEventsAndTheRealTimeSinceStartUp)
{
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    m3::GameManager& game = engine.GetScene().Create("GameManager").Add<m3::GameManager>();
    game.m_GameData.gameInfo.currentStage = 12;
    RecordingAnalytics analytics;
    double now = 5000.0; // the system clock's own epoch is far from start-up
    m3::GamePlayServices services(game, &analytics, eng::RealClock([&now] { return now; }));
    std::vector<int> playing;
    services.onNowPlayStage = [&playing](int stage) { playing.push_back(stage); };

    services.NowPlayStage(7);
    EXPECT_EQ(playing, std::vector<int>{7});
    EXPECT_EQ(services.CurrentStage(), 12);
    EXPECT_EQ(services.GetDayCounter(), 0); // no time service: no day is counted
    EXPECT_DOUBLE_EQ(services.RealtimeSinceStartup(), 0.0);
    now = 5063.75;
    EXPECT_DOUBLE_EQ(services.RealtimeSinceStartup(), 63.75);

    // Without a store nothing is counted: every new count reads as the first.
    EXPECT_EQ(services.TotalPlayCnt(7), 0);
    EXPECT_EQ(services.TotalPlayCntPlus(7), 1);
    EXPECT_EQ(services.TotalPlayCntPlus(7), 1);

    // The events go straight to the analytics the services were given.
    EXPECT_EQ(services.Analytics(), &analytics);
    EXPECT_EQ(m3::GamePlayServices(game, nullptr).Analytics(), nullptr);
}

} // namespace
