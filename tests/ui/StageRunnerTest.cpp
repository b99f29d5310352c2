#include "ui/StageRunner.h"

#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/PrefsFixture.h"
#include "core/SceneContext.h"
#include "effects/EffectManager.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "ui/UI_ThreeMatch.h"

namespace
{

// The runner takes its stages, random source and store from the scene's context: a stage that is not there fails
// the start without a board, one that is there starts, and a clear is written through the save layer.
TEST(StageRunner, StartsFromTheContextsResourcesAndSavesAClear)
{
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    const eng::Resources resources({{}, {}, M3_SOURCE_DIR "/assets"});
    eng::SeededRandom random(3);
    eng::MemoryKeyValueStore store;
    m3::SecurityPlayerPrefs prefs(store, m3::test::TestSecrets());
    context.resources = &resources;
    context.random = &random;
    context.prefs = &prefs;

    m3::GameManager& game = engine.GetScene().Create("GameManager").Add<m3::GameManager>();
    game.prefs = &prefs;
    m3::UI_ThreeMatch& hud = engine.GetScene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
    m3::StageRunner runner(context, {M3_SOURCE_DIR "/assets/templates", ""}, game, hud);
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
    ASSERT_TRUE(hud.onClear);
    hud.onClear(900, 3);
    const auto saved = m3::GameData::LoadData(prefs);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->gameInfo.currentStage, 2);
    const auto record = m3::GameData::SSD_Load(prefs, 1);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->m_bestScore, 900);
    EXPECT_EQ(record->m_bestStartCnt, 3);
}

// The particle shadows follow the scene setting: the runner's effect manager takes it before its templates load.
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

} // namespace
