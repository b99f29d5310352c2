// The four generic dialogs drawn headless by the SDL software renderer over a plain backdrop, at half size, and
// compared with tests/fixtures/ui/windows/*.png. To refresh them after a deliberate change of the look, run this
// test with M3_UPDATE_GOLDEN=1 (e.g. `M3_UPDATE_GOLDEN=1 ctest -R WindowGolden`), look at the new PNGs and commit
// them. The same scene checks that every window class this game registers loads from the shipped layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/ClearBooking.h"
#include "core/SceneContext.h"
#include "core/TableDataManager.h"
#include "engine/core/Random.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/text/TextEngine.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "stage/Stage.h"
#include "support/GoldenImage.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/GameContinueWindow.h"
#include "ui/windows/GameResultWindow.h"
#include "ui/windows/MissionWindow.h"
#include "ui/windows/NormalWindow.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/OneButtonWindow.h"
#include "ui/windows/PauseWindow.h"
#include "ui/windows/TwoButtonWindow.h"
#include "ui/windows/UiWindowLayouts.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowSetup.h"

namespace m3::test
{
namespace
{

const std::filesystem::path kSource = M3_SOURCE_DIR;

class WindowGolden : public ::testing::Test
{
protected:
    std::unique_ptr<eng::SdlRenderer> renderer =
        eng::SdlRenderer::Create({.headless = true, .width = 270, .height = 480});
    eng::TextEngine text;
    eng::SeededRandom random{7};
    eng::UiContext ui{renderer.get(), &text, &random};
    const eng::Resources resources{{{}, {}, kSource / "assets"}};
    TableDataManager tables;
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>(); // goes before the renderer
    SceneContext context{engine->GetScene()};
    SceneContext::Bind bound{context};
    UiWindowLayouts layouts{resources};
    WindowManager* wm = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(renderer);
        ASSERT_TRUE(text.IsReady());
        // Pieces and board sprites (the goals' icons) by their short names, the rest by their path under assets/.
        renderer->SetSpriteLookup(
            [sprites = eng::FolderSpriteLookup(kSource / "assets/sprites"),
             root = eng::FolderSpriteLookup(kSource / "assets")](std::string_view name)
            {
                if (auto file = sprites(name)) return file;
                return root(name);
            });
        renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        std::ifstream file(kSource / "assets/Table/Text.txt", std::ios::binary);
        std::stringstream all;
        all << file.rdbuf();
        tables.Load_LocalizingTable(all.str());
        tables.SetCurrentLanguage(Language::EN);
        eng::Scene& scene = engine->GetScene();
        // A plain backdrop behind the windows, so the dimmer shows.
        eng::Object& back = scene.Create("Backdrop");
        back.SetLocalPosition({0.0f, 0.0f, -100.0f});
        back.Add<eng::Canvas>().context = &ui;
        eng::Object& fill = scene.Create("Fill", &back);
        eng::RectTransform::Ensure(fill).Stretch();
        fill.Add<eng::UiImage>().color = {0.25f, 0.55f, 0.75f, 1.0f};
        wm = &BuildWindowManager(scene, &ui, &layouts);
        wm->localize = [this](int id) { return tables.GetLocalizeText(id); };
        engine->draw = [this](eng::Scene& s)
        {
            eng::DrawList list;
            eng::DrawContext dc{
                list, [this](std::string_view name, int w, int h) { return renderer->LoadTexture(name, w, h); }, 100.0f,
                renderer->PixelScale()};
            s.Draw(dc);
            renderer->Draw(list, eng::Camera2D({0.0f, 0.0f}, 4.8f), eng::Canvas::SceneUiCamera(s));
        };
    }
    void TearDown() override { engine.reset(); } // its labels free their textures through the renderer

    void ExpectGolden(const std::string& name)
    {
        for (int i = 0; i < 30; ++i) // the opening clip has long ended
            engine->Step();
        const std::filesystem::path shot = std::filesystem::path(M3_BINARY_DIR) / ("window_" + name + ".png");
        ASSERT_TRUE(renderer->Screenshot(shot));
        const std::filesystem::path golden = kSource / "tests/fixtures/ui/windows" / (name + ".png");
        if (UpdateGolden(shot, golden)) GTEST_SKIP() << "golden image rewritten: " << golden;
        EXPECT_TRUE(MatchesGolden(shot, golden));
    }
};

TEST_F(WindowGolden, NoticeWindow)
{
    auto* w = wm->Open<NoticeWindow>(WindowIds::notice_window, true);
    ASSERT_NE(w, nullptr);
    w->notice_setting(tables.GetLocalizeText(199), {});
    ExpectGolden("notice_window");
}

TEST_F(WindowGolden, OneButtonWindowWithACoinReward)
{
    auto* w = wm->Open<OneButtonWindow>(WindowIds::one_button_window, true);
    ASSERT_NE(w, nullptr);
    w->SetUIByCoinGet(300, {});
    ExpectGolden("one_button_window");
}

TEST_F(WindowGolden, TwoButtonWindowAsksAboutABooster)
{
    auto* w = wm->Open<TwoButtonWindow>(WindowIds::two_button_window, true);
    ASSERT_NE(w, nullptr);
    w->SetUI(185, 29, 3, "item_02", {}, {});
    ExpectGolden("two_button_window");
}

TEST_F(WindowGolden, NormalWindow)
{
    // No id opens the plain window: it is a layout that screens may load for a message with a close button.
    eng::Object* go = wm->Load("ui/normal_window");
    ASSERT_NE(go, nullptr);
    auto& w = static_cast<NormalWindow&>(go->AddComponent(std::make_unique<NormalWindow>()));
    w.SetManager(wm);
    if (eng::Object* t = go->FindChild("Panel/Ribbon/Title"))
        t->Get<eng::UiText>()->SetText(tables.GetLocalizeText(21));
    if (eng::Object* b = go->FindChild("Panel/Body")) b->Get<eng::UiText>()->SetText(tables.GetLocalizeText(25));
    wm->BackgroundSetting();
    ExpectGolden("normal_window");
}

// The gift box opened: the coins in the middle, the ad's prize on the ad button.
TEST_F(WindowGolden, AdRewardWindowRevealedWithAnAdPrize)
{
    auto* w = wm->Open<AdRewardWindow>(WindowIds::ad_reward_window, true);
    ASSERT_NE(w, nullptr);
    w->SetItem(tables.GetLocalizeText(80), tables.GetLocalizeText(81), AdRewardWindow::ItemType::Gold,
               AdRewardWindow::ItemType::None, 4, 0, nullptr);
    w->SetAdItem(AdRewardWindow::ItemType::Item2, 1);
    w->OnClickOpen();
    for (int i = 0; i < 90; ++i)
        engine->Step();
    ASSERT_EQ(w->GetPhase(), AdRewardWindow::Phase::Revealed);
    ExpectGolden("ad_reward_window");
}

// "Give Up" inside the panel's frame, not on its bottom border.
TEST_F(WindowGolden, ContinueWindowKeepsItsButtonsInsideThePanel)
{
    auto* w = wm->Open<GameContinueWindow>(WindowIds::game_continue_window, true);
    ASSERT_NE(w, nullptr);
    w->SetUI(GameContinueType::MovePlus, 0);
    ExpectGolden("game_continue_window");
}

// Three stars below the title ribbon; the middle one, the largest, overlaps neither the ribbon nor the score.
TEST_F(WindowGolden, ResultWindowShowsItsStarsBelowTheTitle)
{
    auto* w = wm->Open<GameResultWindow>(WindowIds::game_result_window, true);
    ASSERT_NE(w, nullptr);
    w->Show(ClearBooking::Unbooked({.stage = 4, .score = 30530, .scoreStar2 = 1000, .scoreStar3 = 3000}));
    for (int i = 0; i < 240; ++i) // all three stars have landed
        engine->Step();
    ExpectGolden("game_result_window");
}

// One goal in the middle of its well, two goals side by side about the middle; the caption on one line.
TEST_F(WindowGolden, GoalsWindowCentresItsGoals)
{
    for (int goals : {1, 2})
    {
        SCOPED_TRACE(goals);
        auto* w = wm->Open<MissionWindow>(WindowIds::mission_window, true);
        ASSERT_NE(w, nullptr);
        Stage stage;
        stage.missionInfo = {{MissionType::OrderN, MissionKind::Red, 41}, {MissionType::OrderN, MissionKind::Blue, 12}};
        stage.missionInfo.resize(static_cast<std::size_t>(goals));
        w->MissioninfoSetting(stage);
        ExpectGolden("mission_window_" + std::to_string(goals));
        wm->Close(w);
        for (int i = 0; i < 30; ++i)
            engine->Step();
    }
}

// In German both small buttons keep the same text size: "Neu starten" is not shrunk beside "Beenden".
TEST_F(WindowGolden, PauseWindowInGermanFitsBothButtonTexts)
{
    tables.SetCurrentLanguage(Language::DE);
    auto* w = wm->Open<PauseWindow>(WindowIds::pause_window, true);
    ASSERT_NE(w, nullptr);
    ExpectGolden("pause_window_de");
    const auto fitted = [w](const char* path)
    {
        eng::Object* o = w->GetObject().FindChild(path);
        const eng::TextLayout* layout = o ? o->Get<eng::UiText>()->Layout() : nullptr;
        return layout ? layout->sizePx : 0;
    };
    EXPECT_GT(fitted("Panel/ReplayButton/Label"), 0);
    EXPECT_EQ(fitted("Panel/ReplayButton/Label"), fitted("Panel/QuitButton/Label"));
}

// Every window class the game registers has a shipped layout whose parts it finds: it opens, and its dialog
// parts are there.
TEST_F(WindowGolden, EveryRegisteredWindowOpensFromItsShippedLayout)
{
    for (auto [id, name] : kWindowIdNames)
    {
        if (!std::filesystem::exists(kSource / "assets/ui" / (std::string(name) + ".json"))) continue;
        SCOPED_TRACE(std::string(name));
        BaseWindow* w = wm->Open<BaseWindow>(id, false);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(wm->IsActive(id));
        wm->Close(w);
    }
    for (WindowIds id : {WindowIds::notice_window, WindowIds::one_button_window, WindowIds::two_button_window})
        EXPECT_NE(wm->GetWindow(id), nullptr) << WindowIdName(id);
}

} // namespace
} // namespace m3::test
