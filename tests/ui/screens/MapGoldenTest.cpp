// The world map after a clear, drawn headless by the SDL software renderer at half size and compared with
// tests/fixtures/ui/map_after_clear.png: the scenery and road under the buttons, the view glided back so that the
// stage just cleared and the next one stand in the middle, the cleared stage's stars replayed, and the jump
// button hidden. The top bar is left out: it has a look of its own. Refresh the image after a deliberate change of
// the look with M3_UPDATE_GOLDEN=1 (`-R MapGolden`).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ClearBooking.h"
#include "core/GameManager.h"
#include "core/PrefsFixture.h"
#include "core/SceneContext.h"
#include "engine/core/Random.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiLayouts.h"
#include "support/GoldenImage.h"
#include "ui/screens/ShellScreens.h"
#include "ui/screens/StageItemManager.h"
#include "ui/screens/UI_Main.h"
#include "ui/screens/UI_WorldMap.h"
#include "ui/widgets/WidgetComponents.h"

namespace m3::test
{
namespace
{

const std::filesystem::path kSource = M3_SOURCE_DIR;

struct NoStages final : IStageRunner
{
    bool IsPaused() override { return false; }
    bool IsStepClear() override { return false; }
    void SetBackground(int) override {}
    void StartGame(int) override {}
    void EndGame() override {}
};

struct StageRoot final : eng::ComponentT<StageRoot, UI_Base>
{
    StageRoot() { m_GameState = GAMESTATE::ThreeMatch; }
};

TEST(MapGolden, AfterAClearTheStagePlayedAndTheNextStandInTheMiddle)
{
    std::unique_ptr<eng::SdlRenderer> renderer =
        eng::SdlRenderer::Create({.headless = true, .width = 270, .height = 480});
    ASSERT_TRUE(renderer);
    eng::TextEngine text;
    ASSERT_TRUE(text.IsReady());
    eng::SeededRandom random{7};
    eng::UiContext ui{renderer.get(), &text, &random};
    renderer->SetSpriteLookup(eng::FolderSpriteLookup(kSource / "assets"));
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    const eng::Resources resources{{{}, {}, kSource / "assets"}};
    eng::TemplateLoader loader;
    eng::RegisterUiComponents(loader);
    RegisterWidgetComponents(loader);
    eng::UiLayouts layouts(resources, loader);
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, TestSecrets()};
    NoStages stages;
    {
        auto engine = std::make_unique<eng::Engine>(); // goes before the renderer
        SceneContext context{engine->GetScene()};
        SceneContext::Bind bound{context};
        eng::Scene& scene = engine->GetScene();
        eng::Object& root = scene.Create("GameManager");
        GameManager& gm = root.Add<GameManager>();
        gm.prefs = &prefs;
        gm.stageRunner = &stages;
        ShellScreens screens = BuildShellScreens(scene, root, &layouts, &ui, nullptr);
        ASSERT_TRUE(screens.stageList);
        if (eng::Object* map = scene.Get(screens.map->screen))
            if (eng::Object* bar = map->FindChild("TopBar")) bar->SetActive(false);
        gm.m_uiRootInfo = {screens.main, screens.map, &scene.Create("Stage").Add<StageRoot>()};
        screens.map->game = &gm;
        screens.stageList->game = &gm;
        engine->draw = [&](eng::Scene& s)
        {
            eng::DrawList list;
            eng::DrawContext dc{list,
                                [&](std::string_view name, int w, int h) { return renderer->LoadTexture(name, w, h); },
                                100.0f, renderer->PixelScale()};
            s.Draw(dc);
            renderer->Draw(list, eng::Camera2D({0.0f, 0.0f}, 4.8f), eng::Canvas::SceneUiCamera(s));
        };
        const auto book = [&](int stage, int stars)
        {
            ClearBooking::Request clear;
            clear.stage = stage;
            clear.score = 1000 * stars;
            clear.scoreStar2 = 2000;
            clear.scoreStar3 = 3000;
            clear.lastStage = gm.lastStage;
            (void)ClearBooking::Book(gm.m_GameData, prefs, clear);
        };
        for (int stage = 1; stage <= 11; ++stage)
            book(stage, 1 + stage % 3);
        gm.SetGameState(GAMESTATE::Main);
        screens.stageList->Init(false);
        gm.SetGameState(GAMESTATE::WorldMap);
        for (int i = 0; i < 4; ++i)
            engine->Step();
        screens.stageList->m_gridView->SetScrollOffset(0.0f); // the player looked back at the first stages
        engine->Step();
        gm.SetGameState(GAMESTATE::Main); // and played stage 12, the newest, for two stars
        screens.stageList->OnStageStarted(12);
        book(12, 2);
        screens.stageList->OnStageCleared(12, gm.m_GameData.gameInfo.currentStage);
        gm.SetGameState(GAMESTATE::WorldMap);
        for (int i = 0; i < 150; ++i) // the glide and the star replay have ended
            engine->Step();
        ASSERT_FALSE(screens.stageList->m_gridView->IsGliding());
        ASSERT_TRUE(gm.IsTouch);
        const std::filesystem::path shot = std::filesystem::path(M3_BINARY_DIR) / "map_after_clear.png";
        ASSERT_TRUE(renderer->Screenshot(shot));
        const std::filesystem::path golden = kSource / "tests/fixtures/ui/map_after_clear.png";
        if (UpdateGolden(shot, golden)) GTEST_SKIP() << "golden image rewritten: " << golden;
        EXPECT_TRUE(MatchesGolden(shot, golden));
    }
}

} // namespace
} // namespace m3::test
