/*
 * Drives the game scene for stage 1 through the platform's input queue and checks what reaches the
 * board, the interface and the world map. The fixture builds platform, scene and input once per
 * test, then steps the engine until the board accepts a swap. Tests queue pointer or wheel events
 * and step one frame so the engine handles them. A hook on the match records swap requests in a
 * list that the dimmer test counts, while the last test removes the hook to watch the pieces move.
 */
#include "app/AppInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScene.h"
#include "app/Options.h"
#include "app/Platform.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ModalDimmer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiImage.h"
#include "pieces/Item.h"
#include "services/LocalShellServices.h"
#include "ui/flow/StageRunner.h"
#include "ui/screens/StageItem.h"
#include "ui/screens/StageItemManager.h"
#include "ui/tutorial/TutorialManager.h"
#include "ui/windows/PauseWindow.h"
#include "ui/windows/WindowIds.h"
#include "ui/windows/WindowManager.h"

namespace
{

// Stage 1 in the game scene as the app wires it, driven through the platform's input queue.
class GameSceneInput : public ::testing::Test
{
protected:
    // A failed ASSERT here ends the setup and skips the test body, but googletest still calls
    // TearDown.
    void SetUp() override
    {
        // Per process: other checkouts may run this test at the same time in the same temporary folder.
        dir = std::filesystem::path(testing::TempDir()) / ("m3-app-input-" + std::to_string(::getpid()));
        // Tests run in one process share this folder name, so a save left by an earlier one must
        // go before the platform and services start.
        std::filesystem::remove_all(dir);
        options.headless = true;
        options.stage = 1;
        options.dataDir = (dir / "data").string();
        platform = m3::Platform::Create(options);
        ASSERT_TRUE(platform);
        sceneContext = platform->ContextFor(engine.GetScene(), &services);
        bound.emplace(*sceneContext);
        // These are raw pointers into the platform, which therefore has to outlive the context and
        // the input built on it.
        context = {platform->renderer.get(), platform->text.get(), &platform->random};
        input = std::make_unique<m3::AppInput>(*platform, engine, context);
        game = m3::BuildGameScene(*sceneContext, *platform, options, services);
        canvas = &input->PrepareScene(engine.GetScene());
        ASSERT_TRUE(game.stages && game.stages->Play());
        match = game.stages->Play()->match;
        const auto ready = [this]
        {
            // All three states must hold in the same frame: the board waits, the match is being
            // played and touch accepts a switch. A drag sent earlier could be ignored and make a
            // test pass or fail for the wrong reason.
            return match->m_StepType == m3::StepType::Wait && match->m_MatchState == m3::MatchState::Playing &&
                   match->m_TouchState == m3::TouchState::Switching;
        };
        // The check comes before each step, so a board that is ready at once costs no frame, and
        // one that never gets ready stops after 600 frames and fails the assert below.
        for (int i = 0; i < 600 && !ready(); ++i)
            engine.Step();
        ASSERT_TRUE(ready());
        // Stage 1 opens with its tutorial on a fresh save; these tests drive the board and the UI without it.
        if (game.tutorial && game.tutorial->isTutorial()) game.tutorial->OnClick_Skip();
        // With this hook set, a swap request is noted here, so tests can count requests without
        // waiting for pieces to move.
        match->onSwitching = [this](m3::Item* a, m3::Item* b) { swaps.emplace_back(a, b); };
    }
    void TearDown() override
    {
        // The input goes while the platform, engine and context it was built from still exist.
        // After a setup that stopped early it may be null, which reset accepts.
        input.reset();
        std::filesystem::remove_all(dir);
    }
    eng::Vec2 ScreenOf(const m3::Board& cell) const
    {
        const eng::Vec3 w = cell.GetObject().WorldPosition();
        return platform->worldCamera.ToScreen({w.x, w.y});
    }
    // The hinted swap, dragged as a finger does: press, move onto the neighbour, release, a frame each.
    void DragHintedSwap()
    {
        // The hint call fills in the direction; the last cell it returns is the one to move, and
        // its neighbour in that direction is the target. An ASSERT that fails in this helper
        // leaves only the helper, so the calling test goes on with the failure recorded.
        m3::SQR_DIR dir = m3::SQR_DIR::NONE;
        const std::vector<m3::Board*>& cells = match->GetHintBoard(dir);
        ASSERT_FALSE(cells.empty());
        const m3::Board* mover = cells.back();
        const m3::Board* target = (*mover)[dir];
        ASSERT_NE(target, nullptr);
        platform->input.PushPointer(eng::PointerPhase::Down, ScreenOf(*mover));
        engine.Step();
        platform->input.PushPointer(eng::PointerPhase::Move, ScreenOf(*target));
        engine.Step();
        platform->input.PushPointer(eng::PointerPhase::Up, ScreenOf(*target));
        engine.Step();
    }
    eng::Object& Stretched(const char* name)
    {
        // Anchored from corner to corner of the canvas with no size of its own, so it covers every
        // point a drag can touch.
        eng::Object& o = engine.GetScene().Create(name, &canvas->GetObject());
        o.Add<eng::RectTransform>(eng::RectLayout{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}});
        return o;
    }

    std::filesystem::path dir;
    m3::Options options;
    std::unique_ptr<m3::Platform> platform;
    eng::Engine engine;
    eng::UiContext context;
    m3::LocalShellServices services;
    std::unique_ptr<m3::SceneContext> sceneContext;
    // Declared after the context it binds, so it is destroyed first; swapping the two would leave
    // it bound to a dead object.
    std::optional<m3::SceneContext::Bind> bound;
    std::unique_ptr<m3::AppInput> input;
    m3::GameSceneHandles game;
    eng::Canvas* canvas = nullptr;
    m3::MatchManager* match = nullptr;
    std::vector<std::pair<m3::Item*, m3::Item*>> swaps;
};

TEST_F(GameSceneInput, AModalDimmerBlocksTheSwapUntilItCloses)
{
    eng::Object& dimmer = Stretched("Dimmer");
    int shadeTaps = 0;
    dimmer.Add<eng::ModalDimmer>().onClick.Subscribe([&] { ++shadeTaps; });
    DragHintedSwap();
    EXPECT_TRUE(swaps.empty());
    EXPECT_EQ(shadeTaps, 0); // the drag ended elsewhere than it began: no tap

    dimmer.SetActive(false);
    // The same drag now gets through, which shows that the dimmer stopped the first one and not a
    // bad hint.
    DragHintedSwap();
    EXPECT_EQ(swaps.size(), 1u);
}

TEST_F(GameSceneInput, TheWheelScrollsAGridUnderThePointer)
{
    eng::Object& list = engine.GetScene().Create("List", &canvas->GetObject());
    list.Add<eng::RectTransform>(eng::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 400}});
    list.Add<eng::UiImage>();
    auto& grid = list.Add<eng::ScrollGrid>();
    grid.itemSize = {300, 90};
    eng::Object& item = engine.GetScene().Create("Item");
    item.Add<eng::UiImage>();
    grid.AddTemplate(item);
    // Thirty rows of 90 need at least 2700 units in a list 400 high, so there is room for the full
    // scroll. The callback asks for rows by the name of the template object.
    grid.Init(30, [](eng::ScrollGrid& g, int, int, int) { return g.NewItem("Item"); });

    const eng::Vec2 centre{eng::kLogicalWidth * 0.5f, eng::kLogicalHeight * 0.5f};
    platform->input.Push(eng::WheelEvent{{0.0f, -2.0f}, centre}); // towards the user: further down the list
    engine.Step();
    EXPECT_FLOAT_EQ(grid.ScrollOffset(), 2 * grid.wheelStep);
    platform->input.Push(eng::WheelEvent{{0.0f, -1.0f}, {10.0f, 10.0f}}); // off the list
    engine.Step();
    // Still two steps: had the grid taken this event as well, the offset would be three.
    EXPECT_FLOAT_EQ(grid.ScrollOffset(), 2 * grid.wheelStep);
}

TEST_F(GameSceneInput, ALoadedSceneGetsItsCanvas)
{
    engine.LoadScene([](eng::Scene& scene) { scene.Create("Empty"); });
    engine.Step();
    const eng::Scene& scene = engine.GetScene();
    int canvases = 0;
    // Counting instead of searching catches a second canvas as well as a missing one.
    for (const eng::Object* root : scene.Roots())
        canvases += root->Get<eng::Canvas>() != nullptr;
    EXPECT_EQ(canvases, 1);
}

// A stage started from the command line skips the loading screen; leaving it through the pause window must still
// show every stage of the map.
TEST_F(GameSceneInput, QuittingAStageStartedStraightAwayShowsTheFullWorldMap)
{
    auto* pause = game.windows->Open<m3::PauseWindow>(m3::WindowIds::pause_window, false);
    ASSERT_NE(pause, nullptr);
    pause->QuitClick();
    for (int i = 0; i < 600 && game.game->GetGameState() != m3::GAMESTATE::WorldMap; ++i)
        engine.Step();
    ASSERT_EQ(game.game->GetGameState(), m3::GAMESTATE::WorldMap);
    // The state can change before the map has filled its list, so it gets ten more frames.
    for (int i = 0; i < 10; ++i)
        engine.Step();
    const m3::StageItemManager* list = m3::StageItemManager::Instance();
    ASSERT_NE(list, nullptr);
    // Checks the whole data list, while the loop below checks that the first three stages are
    // really on show.
    EXPECT_EQ(static_cast<int>(list->m_StageDatas.size()), list->LastStage);
    for (const int stage : {1, 2, 3})
    {
        const m3::StageItem* item = list->FindStageToStageIndex(stage);
        ASSERT_NE(item, nullptr) << "the map does not show stage " << stage;
        EXPECT_TRUE(item->hasData && item->GetObject().ActiveInHierarchy()) << "stage " << stage;
        EXPECT_EQ(item->stageData.stageNum, stage);
    }
}

// The pieces of a swap already move, visibly, in the frame whose event completes the drag, not a frame or two
// later.
TEST_F(GameSceneInput, ASwapMovesInTheFrameOfTheDragsCompletingEvent)
{
    match->onSwitching = nullptr; // the real swap
    m3::SQR_DIR dir = m3::SQR_DIR::NONE;
    const std::vector<m3::Board*>& cells = match->GetHintBoard(dir);
    ASSERT_FALSE(cells.empty());
    m3::Board* mover = cells.back();
    m3::Board* target = (*mover)[dir];
    ASSERT_TRUE(target && mover->GetItem() && target->GetItem());
    // The objects are taken before the drag because a swap may change which piece a cell holds;
    // these references stay with the same two pieces.
    eng::Object& a = mover->GetItem()->GetObject();
    eng::Object& b = target->GetItem()->GetObject();
    platform->input.PushPointer(eng::PointerPhase::Down, ScreenOf(*mover));
    engine.Step();
    // Measured after the press, so only movement from the frame of the move event counts.
    const eng::Vec3 a0 = a.WorldPosition();
    const eng::Vec3 b0 = b.WorldPosition();
    platform->input.PushPointer(eng::PointerPhase::Move, ScreenOf(*target));
    engine.Step();
    // Far enough to see on screen, not a sub-pixel nudge that leaves the first picture unchanged.
    const auto pixels = [&](eng::Vec3 p, eng::Vec3 q)
    {
        const eng::Vec2 sp = platform->worldCamera.ToScreen({p.x, p.y});
        const eng::Vec2 sq = platform->worldCamera.ToScreen({q.x, q.y});
        // Sum of the horizontal and vertical shifts: 1.5 pixels across and 0.5 down give 2.0,
        // which just passes.
        return std::abs(sp.x - sq.x) + std::abs(sp.y - sq.y);
    };
    EXPECT_GE(pixels(a.WorldPosition(), a0), 2.0f) << "the dragged piece waits a frame";
    EXPECT_GE(pixels(b.WorldPosition(), b0), 2.0f) << "its neighbour waits a frame";
}

} // namespace
