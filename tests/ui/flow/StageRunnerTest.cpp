#include "ui/flow/StageRunner.h"

#include <gtest/gtest.h>

#include "abilities/AbilityManager.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/PrefsFixture.h"
#include "core/SceneContext.h"
#include "effects/EffectManager.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "pieces/Item.h"
#include "ui/hud/UI_ThreeMatch.h"
#include "ui/screens/StageItemManager.h"

#include <filesystem>
#include <string>

namespace
{

// A scene whose context gives the runner its resources (from `assets`), a seeded random source and a store; with
// the shell and the head-up display the runner reports to.
struct RunnerWorld
{
    explicit RunnerWorld(const std::filesystem::path& assets) : resources({{}, {}, assets})
    {
        context.resources = &resources;
        context.random = &random;
        context.prefs = &prefs;
        game.prefs = &prefs;
    }
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    const eng::Resources resources;
    eng::SeededRandom random{3};
    eng::MemoryKeyValueStore store;
    m3::SecurityPlayerPrefs prefs{store, m3::test::TestSecrets()};
    m3::GameManager& game = engine.GetScene().Create("GameManager").Add<m3::GameManager>();
    m3::UI_ThreeMatch& hud = engine.GetScene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
};

// The runner takes its stages, random source and store from the scene's context: a stage that is not there fails
// the start without a board, one that is there starts, and a clear is written through the save layer.
TEST(StageRunner, StartsFromTheContextsResourcesAndSavesAClear)
{
    RunnerWorld w(M3_SOURCE_DIR "/assets");
    eng::Engine& engine = w.engine;
    m3::SecurityPlayerPrefs& prefs = w.prefs;
    eng::MemoryKeyValueStore& store = w.store;
    m3::GameManager& game = w.game;
    m3::UI_ThreeMatch& hud = w.hud;
    m3::StageRunner runner(w.context, {M3_SOURCE_DIR "/assets/templates", ""}, game, hud);
    m3::StageItemManager& list = engine.GetScene().Create("List").Add<m3::StageItemManager>();
    runner.stageList = &list;
    ASSERT_TRUE(runner.Ready());
    EXPECT_GE(game.lastStage, 10); // the shipped stages bound the map

    runner.StartGame(9999);
    EXPECT_TRUE(runner.StartFailed());
    EXPECT_FALSE(runner.CurrentStage().has_value());

    runner.StartGame(1);
    ASSERT_EQ(runner.CurrentStage(), 1);
    // Cells lie 0.72 apart, y growing downward on the board; outside the board there is none.
    const auto corner = runner.CellWorldPosition(0, 0);
    const auto next = runner.CellWorldPosition(1, 1);
    ASSERT_TRUE(corner && next);
    EXPECT_NEAR(next->x - corner->x, 0.72f, 1e-4f);
    EXPECT_NEAR(next->y - corner->y, -0.72f, 1e-4f);
    EXPECT_FALSE(runner.CellWorldPosition(9, 0).has_value());
    // The play's clear is booked whole in one write, the stars by the stage's thresholds.
    m3::MatchManager& match = *runner.Play()->match;
    match.GameScore = static_cast<int>(match.m_CSD.scoreStar3);
    const int flushes = store.FlushCount();
    match.SetMatchState(m3::MatchState::GameClear);
    EXPECT_EQ(store.FlushCount(), flushes + 1);
    const auto saved = m3::GameData::LoadData(prefs);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->gameInfo.currentStage, 2);
    const auto record = m3::GameData::SSD_Load(prefs, 1);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->m_bestScore, match.GameScore);
    EXPECT_EQ(record->m_bestStartCnt, 3);
    EXPECT_EQ(record->m_totalPlayCnt, 1); // counted once, by the booking, though the analytics ask for it too
    EXPECT_EQ(record->m_totalClearCnt, 1);
    EXPECT_EQ(saved->gameAsset.MyGold, 30);
    EXPECT_EQ(saved->gameAsset.MyReservesGold, 300);

    // The map learns of the start and of the play's clear: the next stage opens and the stars replay there.
    EXPECT_EQ(list.NowPlayStage, 1);
    runner.StartGame(2);
    ASSERT_TRUE(runner.Play()->match->stageCleared);
    runner.Play()->match->stageCleared(2);
    EXPECT_EQ(game.m_GameData.gameInfo.currentStage, 3);
    EXPECT_EQ(list.CompleteStage, 2);
    EXPECT_TRUE(list.IsGameEndAction);
    EXPECT_EQ(list.NowPlayEndStage, 2);
}

// The particle shadows follow the scene setting: the runner's effect manager takes it before its templates load.
// Until every map stage ships, the map and the unlocks stop at the last stage that does: here a folder of twelve.
TEST(StageRunner, TheMapEndsAtTheLastStageThatShips)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "m3-runner-twelve-stages";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Data/Stage");
    for (int n = 1; n <= 12; ++n)
        std::filesystem::copy_file(M3_SOURCE_DIR "/assets/Data/Stage/" + std::to_string(n) + ".json",
                                   dir / "Data/Stage" / (std::to_string(n) + ".json"));
    {
        RunnerWorld w(dir);
        m3::StageRunner runner(w.context, {M3_SOURCE_DIR "/assets/templates", ""}, w.game, w.hud);
        EXPECT_EQ(w.game.lastStage, 12);
    }
    std::filesystem::remove_all(dir);
}

TEST(StageRunner, TheEffectShadowsFollowTheSceneSetting)
{
    const struct
    {
        const char* value; // null: not set
        bool shadow;
    } cases[] = {{nullptr, false}, {"true", true}, {"on", true}, {"1", true}, {"false", false}, {"yes please", false}};
    for (const auto& c : cases)
    {
        eng::Engine engine;
        m3::SceneContext context{engine.GetScene()};
        m3::SceneContext::Bind bound{context};
        eng::Settings settings;
        settings.Set("zipCode", "code");
        if (c.value) settings.Set("effectShadow", c.value);
        const m3::StageRunnerSettings from = m3::StageRunnerSettings::From(settings, M3_SOURCE_DIR "/assets/templates");
        EXPECT_EQ(from.zipCode, "code");
        EXPECT_EQ(from.effectShadow, c.shadow) << (c.value ? c.value : "unset");

        m3::GameManager& game = engine.GetScene().Create("GameManager").Add<m3::GameManager>();
        m3::UI_ThreeMatch& hud = engine.GetScene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
        m3::StageRunner runner(context, from, game, hud);
        ASSERT_TRUE(runner.Ready());
        const m3::EffectManager* effects = m3::EffectManager::Instance();
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(effects->Shadow, c.shadow) << (c.value ? c.value : "unset");
    }
}

// Counts what the play draws from its random source.
struct CountingRandom final : eng::IRandom
{
    eng::SeededRandom inner{11};
    int draws = 0;
    int Range(int min, int maxExclusive) override
    {
        ++draws;
        return inner.Range(min, maxExclusive);
    }
    float Range(float min, float max) override
    {
        ++draws;
        return inner.Range(min, max);
    }
};

// A cross shot of a colourless piece picks its twin-line colour at random. It must draw from the effects' own
// source: two runs that differ only in the shot's colour take the same numbers from the play and leave the same
// board, so no later spawn moves.
TEST(StageRunner, AColourlessCrossShotLeavesThePlaysRandomNumbersAsTheyWere)
{
    struct Run
    {
        int draws = 0;
        std::vector<std::pair<int, int>> board; // per cell: piece kind and colour, or (-2, 0) for none
    };
    const auto play = [](m3::ColorType shot)
    {
        eng::Engine engine;
        m3::SceneContext context{engine.GetScene()};
        m3::SceneContext::Bind bound{context};
        const eng::Resources resources({{}, {}, M3_SOURCE_DIR "/assets"});
        CountingRandom random;
        eng::MemoryKeyValueStore store;
        m3::SecurityPlayerPrefs prefs(store, m3::test::TestSecrets());
        context.resources = &resources;
        context.random = &random;
        context.prefs = &prefs;
        m3::GameManager& game = engine.GetScene().Create("GameManager").Add<m3::GameManager>();
        game.prefs = &prefs;
        m3::UI_ThreeMatch& hud = engine.GetScene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
        m3::StageRunner runner(context, {M3_SOURCE_DIR "/assets/templates", ""}, game, hud);
        Run run;
        EXPECT_TRUE(runner.Ready());
        if (!runner.Ready()) return run;
        runner.StartGame(1);
        for (int i = 0; i < 240; ++i)
            engine.Step();
        m3::AbilityManager* abilities = m3::AbilityManager::Instance();
        const m3::PlayScene* scene = runner.Play();
        EXPECT_TRUE(abilities && scene);
        if (!abilities || !scene) return run;
        const int before = random.draws;
        abilities->Ability_Cross(scene->match->m_ListBoard[4 + 9 * 4], shot);
        for (int i = 0; i < 240; ++i)
            engine.Step();
        run.draws = random.draws - before;
        for (const m3::Board* cell : scene->match->m_ListBoard)
        {
            const m3::Item* piece = cell ? cell->GetItem() : nullptr;
            run.board.emplace_back(piece ? static_cast<int>(piece->m_ItemType) : -2,
                                   piece ? static_cast<int>(piece->m_Color) : 0);
        }
        return run;
    };
    const Run coloured = play(m3::ColorType::RED);
    const Run colourless = play(m3::ColorType::None);
    EXPECT_GT(coloured.draws, 0) << "the shot's hits refill the board from the play's numbers";
    EXPECT_EQ(colourless.draws, coloured.draws);
    EXPECT_EQ(colourless.board, coloured.board);
}

// The backdrop behind the board fills the shell's camera: twice its size high, as wide as the screen's shape makes
// that. It is refitted on every resolution change while the board's manager is active, and left as it is while
// not.
TEST(StageRunner, TheBackdropIsRefittedOnEachResolutionChangeWhileTheBoardIsActive)
{
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    const eng::Resources resources({{}, {}, M3_SOURCE_DIR "/assets"});
    context.resources = &resources;
    m3::GameManager& game = engine.GetScene().Create("GameManager").Add<m3::GameManager>();
    eng::ScreenFacts facts{540, 960, 540, 960};
    game.screen = [&facts] { return facts; };
    m3::UI_ThreeMatch& hud = engine.GetScene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
    m3::StageRunner runner(context, {M3_SOURCE_DIR "/assets/templates", ""}, game, hud);
    ASSERT_TRUE(runner.Ready());
    m3::MatchManager& match = *runner.Play()->match;
    ASSERT_NE(match.m_Background, nullptr);
    const eng::Vec2& size = match.m_Background->size;
    EXPECT_NEAR(size.y, 11.8f, 1e-4f);
    EXPECT_NEAR(size.x, 11.8f / 960.0f * 540.0f, 1e-4f);

    const struct
    {
        eng::ScreenFacts screen;
        float height; // twice the camera size the shell picks for that screen
        float width;
    } changes[] = {
        {{1080, 2340, 1080, 2340}, 14.4f, 14.4f / 2340.0f * 1080.0f}, // a tall phone: a larger camera
        {{1024, 768, 768, 1024}, 11.8f, 11.8f / 1024.0f * 768.0f},    // a 3:4 picture: the usual camera
        {{1200, 960, 540, 960}, 11.8f, 11.8f / 960.0f * 540.0f},      // only the window around it changed
    };
    for (const auto& c : changes)
    {
        facts = c.screen;
        engine.Step();
        EXPECT_NEAR(size.y, c.height, 1e-3f) << c.screen.screenWidth << "x" << c.screen.screenHeight;
        EXPECT_NEAR(size.x, c.width, 1e-3f) << c.screen.screenWidth << "x" << c.screen.screenHeight;
    }

    match.GetObject().SetActive(false);
    const eng::Vec2 before = size;
    facts = {1080, 2340, 1080, 2340};
    engine.Step();
    EXPECT_EQ(game.m_currentScreenHeight, 2340); // the shell saw the change
    EXPECT_EQ(size.x, before.x);
    EXPECT_EQ(size.y, before.y);

    match.GetObject().SetActive(true);
    facts = {768, 1024, 768, 1024};
    engine.Step();
    EXPECT_NEAR(size.y, 11.8f, 1e-3f);
    EXPECT_NEAR(size.x, 11.8f / 1024.0f * 768.0f, 1e-3f);
}

} // namespace
