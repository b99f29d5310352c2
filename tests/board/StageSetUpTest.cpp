#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/BoardDump.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "obstacles/StelePanel.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "support/BoardSoundness.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::ColorType;
using m3::DROP_DIR;
using m3::ItemType;
using m3::PanelType;

// Keeps the list order, so expected lists are checked for order as well as content, and a failure
// prints numbers instead of pointers.
std::vector<int> Indices(const std::vector<Board*>& cells)
{
    std::vector<int> out;
    for (const Board* b : cells)
        out.push_back(b->Index());
    return out;
}

// Asks only the cells the stage marks as random; a match made wholly of fixed colours is allowed
// and must not fail the check. Stage colours and board cells share one index.
bool NoMatchOnRandomCells(test::PlayHarness& h, const m3::Stage& stage)
{
    for (int i = 0; i < m3::kCellCount; ++i)
        if (stage.colors[static_cast<std::size_t>(i)] == ColorType::Rnd &&
            !h.Match().GetBoard(i)->FindMatchesAround().empty())
            return false;
    return true;
}

// A 5 × 4 fixture: a warp pair (entrance at (0, 1), exit at (4, 1)), a spiral creator over (2, 1), a creator-empty
// spawn cell at (3, 0), a food exit and a bear start on the bottom row, magic colour and jam tiles, and a wall.
constexpr const char* kFixture = "* * * .{Creator_Empty} *\n"
                                 "*{Warp_In:7} * #{Creator_Sprial} * *{Warp_Out:7}\n"
                                 "*{MagicColor} * * *{Jam} *\n"
                                 "*{FoodArrive} * * * *{JellyBearStart}\n";

// Reads one fixture back from three places: the cells, the play context and the match manager's
// drop heads. A warp pair counts once in WarpCount but puts both its ends in ListWarpPanel, hence
// 1 and 2.
TEST(StageSetUp, LaysMarkersWarpsAndCreatorsOfAFixture)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(kFixture));
    auto& ctx = m3::PlayContext::For(h.Scene());
    Board& in = *h.Cell(0, 1);
    Board& out = *h.Cell(4, 1);
    EXPECT_TRUE(in.IsWarpInBoard);
    EXPECT_TRUE(out.IsWarpOutBoard);
    EXPECT_EQ(in.m_warpOutBoard, &out);
    EXPECT_EQ(out.m_warpInBoard, &in);
    EXPECT_EQ(ctx.WarpCount, 1);
    EXPECT_EQ(ctx.ListWarpPanel.size(), 2u);
    // Markers are not layers: they sit on the cell's drop edge, the exit on the edge pieces come in through.
    EXPECT_TRUE(in.m_listPanel.empty());
    ASSERT_TRUE(in.m_warpInPanel);
    // 0.36 is half a cell, so the entrance marker sits on the bottom edge of its cell and the exit
    // marker on the top edge.
    EXPECT_FLOAT_EQ(in.m_warpInPanel->GetObject().LocalPosition().y, -0.36f);
    EXPECT_FLOAT_EQ(out.m_warpOutPanel->GetObject().LocalPosition().y, 0.36f);
    EXPECT_FLOAT_EQ(in.m_warpInPanel->GetObject().LocalPosition().z, -0.30f - 0.5f);

    EXPECT_TRUE(h.Cell(2, 1)->IsCreatorSprial);
    EXPECT_TRUE(h.Cell(3, 0)->IsCreatorEmpty);
    EXPECT_TRUE(h.Cell(3, 2)->IsJamBoard);
    ASSERT_EQ(ctx.ListMagicColorBoard.size(), 1u);
    EXPECT_EQ(ctx.ListMagicColorBoard[0], h.Cell(0, 2));
    EXPECT_EQ(ctx.ListFoodArvPanel.size(), 1u);
    EXPECT_EQ(ctx.ListBearStartPanel.size(), 1u);
    EXPECT_EQ(h.Cell(2, 1)->GetItem(), nullptr); // the creator cell holds no piece
    EXPECT_EQ(h.Cell(3, 0)->GetItem(), nullptr);

    // Heads: the top row fed from outside, and the cell fed only from the creator-empty cell.
    const auto heads = Indices(h.Match().m_ListDropHead);
    // The whole top row must be listed, including (3, 0), which holds no piece, and columns 5 to
    // 8, which the fixture's text leaves out.
    for (int x = 0; x < 9; ++x)
        EXPECT_NE(std::find(heads.begin(), heads.end(), x), heads.end()) << x;
    EXPECT_NE(std::find(heads.begin(), heads.end(), 3 + 9), heads.end());
    EXPECT_TRUE(NoMatchOnRandomCells(h, h.Match().m_CSD));
}

// Lists are compared in order. In the wall case the wall at index 9 splits column 0 into a part
// ending at 0 and a part ending at 18, while column 1 runs down to 19; the expected order 0, 19,
// 18 is not ascending. In the list-drop case plain falling would end at 9 and 10, so 9 must be
// missing once the marked cells 0 and 10 take over.
TEST(StageSetUp, DropStartsAreTheBottomOfEveryChain)
{
    struct Case
    {
        const char* name;
        const char* map;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"full board falls to the bottom row",
         "* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n"
         "* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n",
         {72, 73, 74, 75, 76, 77, 78, 79, 80}},
        {"a wall cuts its column in two", "* *\n# *\n* *\n", {0, 19, 18}},
        {"list-drop starts replace the computed ones", "*[U*] *\n* *[U*]\n", {0, 10}},
        {"a warp chains its entrance to its exit", "*{Warp_In:1} *{Warp_Out:1}\n#  *\n", {0, 10}},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap(c.map)) << c.name;
        EXPECT_EQ(Indices(h.Match().m_ListDropStart), c.starts) << c.name;
    }
}

// The letters fill m_PossibleDropDirs in the order written, and the first is the side in use: UL
// falls from U and keeps L as the other choice.
TEST(StageSetUp, AListDropCellKeepsItsOtherSide)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("*[UL*] *\n"));
    const Board& b = *h.Cell(0, 0);
    EXPECT_TRUE(b.IsListDrop);
    EXPECT_EQ(b.m_PossibleDropDirs, (std::vector<DROP_DIR>{DROP_DIR::U, DROP_DIR::L}));
    EXPECT_EQ(b.DropDir(), DROP_DIR::U);
    EXPECT_TRUE(b.IsGravityBoard());
}

// The flags in appear stand for red, yellow, green, blue and purple, then a sixth that is off in
// these cases. The last colour of the pool is the one that sits out, and m_CrazyColorProb is how
// many draws in ten it misses: 5 failures give 4, 9 give 8. Nine failures also remove a colour
// from a pool of five, but leave a pool of four whole.
TEST(StageSetUp, TheColourPoolAndItsReliefAfterRepeatedFailures)
{
    struct Case
    {
        const char* name;
        std::array<bool, 6> appear;
        int failCount;
        std::vector<ColorType> pool;
        int prob;
    };
    using C = ColorType;
    const Case cases[] = {
        {"no relief below four failures",
         {true, true, true, true, true, false},
         3,
         {C::RED, C::YELLOW, C::GREEN, C::BLUE, C::PURPLE},
         0},
        {"five failures: purple sits out four draws in ten",
         {true, true, true, true, true, false},
         5,
         {C::RED, C::YELLOW, C::GREEN, C::BLUE, C::PURPLE},
         4},
        {"nine failures: purple goes, blue sits out",
         {true, true, true, true, true, false},
         9,
         {C::RED, C::YELLOW, C::GREEN, C::BLUE},
         8},
        {"nine failures with four colours: nothing goes",
         {true, true, false, true, true, false},
         9,
         {C::RED, C::YELLOW, C::BLUE, C::PURPLE},
         8},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        const int f = c.failCount;
        // Set before LoadStage, because set-up works out the pool and the odds from this count.
        h.Match().stageFailCount = [f](int) { return f; };
        m3::Stage stage = test::StageFromMap(". .\n");
        stage.appearColor = c.appear;
        ASSERT_TRUE(h.LoadStage(stage)) << c.name;
        EXPECT_EQ(h.Match().m_AppearColor, c.pool) << c.name;
        EXPECT_EQ(h.Match().m_CrazyColorProb, c.prob) << c.name;
    }
}

// Candidates are taken from the end of red, yellow, green, blue, purple, passing over the needed
// ones. The expected order matters: yellow moves to the back because a draw leaves out the last
// entry.
TEST(StageSetUp, AColourAGoalOrARingNeedsIsNeverTheReliefColour)
{
    test::PlayHarness h;
    h.Match().stageFailCount = [](int) { return 9; };
    m3::Stage stage = test::StageFromMap(". .{Ring:0:4}\n"); // a blue ring
    stage.appearColor = {true, true, true, true, true, false};
    stage.isOrderNMission = true;
    stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Purple, 10}};
    ASSERT_TRUE(h.LoadStage(stage));
    // Purple (a goal) and blue (the ring) stay; green is removed and yellow becomes the relief colour.
    EXPECT_EQ(h.Match().m_AppearColor,
              (std::vector<ColorType>{ColorType::RED, ColorType::BLUE, ColorType::PURPLE, ColorType::YELLOW}));
}

// Each GetRandomColor call takes two numbers from the script, first the roll and then the index.
// Five failures set the odds to 4, so rolls of 3 and 4 test both sides of the limit.
TEST(StageSetUp, TheReliefColourSitsOutTheDrawsBelowTheFailCount)
{
    test::PlayHarness h({.scripted = true});
    h.Match().stageFailCount = [](int) { return 5; };
    m3::Stage stage = test::StageFromMap(".\n");
    stage.appearColor = {true, true, false, false, false, false};
    ASSERT_TRUE(h.LoadStage(stage));
    // Pushed after the load, so no draw made during set-up can use up these numbers.
    auto& r = h.Scripted();
    r.PushInt(3); // below 4: the relief colour (yellow, last) sits out, and index 1 clamps to red
    r.PushInt(1);
    EXPECT_EQ(h.Match().GetRandomColor(), ColorType::RED);
    r.PushInt(4); // not below: every colour takes part
    r.PushInt(1);
    EXPECT_EQ(h.Match().GetRandomColor(), ColorType::YELLOW);
}

// SetUpStage is called on a harness that already holds a board, to show what a refusal leaves
// behind. The old pieces are cleared even though the new stage is turned down, so a caller cannot
// go on with the previous board.
TEST(StageSetUp, AStageWithoutColoursIsRefusedWithALogLine)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R G\n"));
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    m3::Stage stage = test::StageFromMap("* *\n");
    stage.appearColor.fill(false);
    EXPECT_FALSE(h.Match().SetUpStage(stage));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("appearColor"), std::string::npos);
    EXPECT_EQ(h.ItemAt(0, 0), nullptr); // the old board is gone, nothing half laid
}

// Uses several seeds, because a single board might open without a match and prove nothing. A
// failure prints the seed and the board, so the run can be repeated.
TEST(StageSetUp, TheOpeningCleanUpLeavesNoMatchOnRandomCells)
{
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u})
    {
        test::PlayHarness h({.seed = seed});
        m3::Stage stage = test::StageFromMap(
            "* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n"
            "* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n* * * * * * * * *\n");
        stage.appearColor = {true, true, true, false, false, false}; // three colours: many opening matches
        ASSERT_TRUE(h.LoadStage(stage));
        EXPECT_TRUE(NoMatchOnRandomCells(h, stage)) << "seed " << seed << "\n" << h.DumpBoard();
    }
}

// The clean-up must leave fixed cells alone. The hole at column 3 separates the red line from Y Y
// B Y, where swapping the last two pieces lines up three yellows.
TEST(StageSetUp, FixedColoursKeepTheirOpeningMatches)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R R R _ Y Y B Y\n")); // the right part keeps a move, so nothing is shuffled
    EXPECT_FALSE(h.Cell(0, 0)->FindMatchesAround().empty());
    EXPECT_EQ(h.ItemAt(1, 0)->m_Color, ColorType::RED);
}

// A ring takes in the piece that falls onto it; at set-up its source never holds a piece of the ring's colour.
// The draws always give the first colour, the ring's own, so the source must be drawn again.
TEST(StageSetUp, ARingsSourceIsNeverOfTheRingsColourWhenPlayStarts)
{
    struct Case
    {
        const char* name;
        const char* map;
        std::vector<std::pair<int, int>> sources;
    };
    const Case cases[] = {
        // The right part keeps a move, so the board is not shuffled.
        {"fed from above", "* _ _ Y Y B Y\n.{Ring:0:1}\n", {{0, 0}}},
        {"a gravity cell fed from above and the left", "_ * _ Y Y B Y\n* .{Ring:0:1}[UL]\n", {{1, 0}, {0, 1}}},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h({.scripted = true});
        m3::Stage stage = test::StageFromMap(c.map);
        stage.defaultSpawnLine.fill(false);
        ASSERT_TRUE(h.LoadStage(stage)) << c.name;
        for (const auto& [x, y] : c.sources)
        {
            ASSERT_NE(h.ItemAt(x, y), nullptr) << c.name;
            EXPECT_NE(h.ItemAt(x, y)->m_Color, ColorType::RED) << c.name << " source " << x << "," << y;
        }
    }
}

TEST(StageSetUp, TheFirstMatchingStepBurstsTheFixedOpeningMatches)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartMap("R R R _ Y Y B Y\n"
                           "G B G _ B G Y G\n"));
    // The run the stage fixed is gone once play waits for the player, and scored like any match.
    EXPECT_TRUE(test::BoardIsSound(h));
    EXPECT_GT(h.Match().GameScore, 0);
    EXPECT_EQ(h.Match().m_CSD.limit_Move, 20); // no move spent on it
}

// Cell 2 has two reds on its left and two yellows on its right, so either colour of the pool
// completes a line of three. Set-up must give up, warn once and still accept the stage with a
// piece in that cell.
TEST(StageSetUp, ACleanUpThatNeverSettlesStopsAtItsBoundWithAWarning)
{
    // The script always draws the first colour, so the random cell flips between red and yellow, each making a
    // line with its neighbours.
    test::PlayHarness h({.scripted = true});
    std::vector<std::string> lines;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view m)
        {
            if (level == eng::LogLevel::Warning) lines.emplace_back(m);
        });
    m3::Stage stage = test::StageFromMap("R R * Y Y\n");
    stage.appearColor = {true, true, false, false, false, false};
    ASSERT_TRUE(h.LoadStage(stage));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("1000"), std::string::npos);
    EXPECT_NE(h.ItemAt(2, 0), nullptr);
}

// Cells keep their addresses from stage to stage, so a pointer taken in one stage names the same
// cell in the next, while layers and pieces are handed back. The second map has one row, which
// leaves (0, 1) without a piece.
TEST(StageSetUp, TheCellsAreMadeOnceAndReusedForEveryStage)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R{Ice_Cage} G\nB Y\n"));
    const std::vector<Board*> first = h.Match().m_ListBoard;
    ASSERT_EQ(first.size(), 81u);
    EXPECT_EQ(m3::ObjectPool::Instance()->PoolSize(h.Match().Board_Prefab), 81u);
    // This pointer is read again after the next load, which works because a returned layer is
    // switched off and kept, not destroyed.
    m3::Panel* cage = h.Cell(0, 0)->GetPanel(PanelType::Ice_Cage);
    ASSERT_NE(cage, nullptr);

    ASSERT_TRUE(h.LoadMap("G B R\n"));
    EXPECT_EQ(h.Match().m_ListBoard, first);
    EXPECT_EQ(m3::ObjectPool::Instance()->PoolSize(h.Match().Board_Prefab), 81u);
    EXPECT_EQ(h.Cell(0, 0)->GetPanel(PanelType::Ice_Cage), nullptr);
    EXPECT_FALSE(cage->GetObject().ActiveSelf()); // the old layer went back to the pool
    EXPECT_EQ(h.ItemAt(0, 1), nullptr);           // and the old pieces with it
    EXPECT_EQ(h.ItemAt(2, 0)->m_Color, ColorType::RED);
    for (Board* b : first)
        EXPECT_TRUE(b->GetObject().ActiveSelf());
}

// The view zooms out only for a board whose outline would not fit the screen's width, just enough that it does,
// and a narrower stage after it gets the normal view back.
TEST(StageSetUp, AWideBoardIsSeenZoomedOutUntilItsOutlineFits)
{
    test::PlayHarness h;
    std::vector<float> zooms;
    h.Match().viewZoom = [&zooms](float z) { zooms.push_back(z); };
    const m3::MatchManager& mm = h.Match();
    const float visible = 2.0f * mm.m_cameraHalfHeight * mm.m_screenSize.x / mm.m_screenSize.y;
    struct Case
    {
        const char* map;
        int columns;
    };
    for (const Case& c :
         {Case{"R G B Y R G B Y R\nG B Y R G B Y R G\n", 9}, Case{"R G B Y R G B\nG B Y R G B Y\n", 7},
          Case{"_ R G B Y R G B Y\n_ G B Y R G B Y R\n", 8}, Case{"R G B Y R G B Y R\nG B Y R G B Y R G\n", 9}})
    {
        SCOPED_TRACE(c.map);
        ASSERT_TRUE(h.LoadMap(c.map));
        ASSERT_FALSE(zooms.empty());
        const float zoom = zooms.back();
        const float board = static_cast<float>(c.columns) * 0.72f;
        EXPECT_FLOAT_EQ(zoom, h.Match().BoardZoom());
        if (board + 0.52f <= visible)
            EXPECT_EQ(zoom, 1.0f);
        else
        {
            EXPECT_LT(zoom, 1.0f);
            EXPECT_NEAR(visible / zoom, board + 0.52f, 1e-3f); // the outline and its margin just fit
        }
    }
    EXPECT_LT(zooms[0], 1.0f); // the nine-wide board did need it
}

// The play context belongs to the scene and outlives a stage, so leftovers in it must be reset
// when the next stage starts.
TEST(StageSetUp, ANewStageStartsWithoutTheLastOnesTutorialSeeds)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartMap("R G Y\nB Y R\nG B G\n"));
    auto& ctx = m3::PlayContext::For(h.Scene());
    ctx.ListSeed = {ColorType::RED, ColorType::RED};
    ctx.IsTutorialSeed = true; // an attempt abandoned mid-tutorial
    ASSERT_TRUE(h.StartMap("G B R\nR Y G\nY G B\n"));
    EXPECT_TRUE(ctx.ListSeed.empty());
    EXPECT_FALSE(ctx.IsTutorialSeed);
}

// The 10 in each map entry matches the index of (1, 1), 1 + 9 * 1, and the rest of the two by two
// block is 11, 19 and 20. The link is checked both ways: from each cell to the panel, and from the
// panel to its cells, origin first.
TEST(StageSetUp, AStelesCellsShareTheOriginsPanel)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(". . .\n. .{Stele:10:3} .{Stele:10}\n. .{Stele:10} .{Stele:10}\n"));
    auto* origin = h.Cell(1, 1)->GetPanel<m3::StelePanel>();
    ASSERT_NE(origin, nullptr);
    for (int index : {11, 19, 20})
        EXPECT_EQ(h.Match().GetBoard(index)->GetPanel(PanelType::Stele), origin) << index;
    EXPECT_EQ(Indices(origin->m_ListSteleBoard), (std::vector<int>{10, 11, 19, 20}));
}

// Both maps use column 0 alone and differ only in the hole at the top. One empty top row lifts the
// field by half a cell, 0.36. Sideways, 8 * 0.36 cancels the base offset of -2.88, so x comes out
// as 0.
TEST(StageSetUp, EmptyRowsAndColumnsKeepTheUsedBoardCentred)
{
    test::PlayHarness full;
    ASSERT_TRUE(full.LoadMap("*\n*\n*\n*\n*\n*\n*\n*\n*\n"));
    test::PlayHarness holeRow;
    ASSERT_TRUE(holeRow.LoadMap("_\n*\n*\n*\n*\n*\n*\n*\n*\n"));
    EXPECT_EQ(full.Match().TopEmptyCnt, 0);
    EXPECT_EQ(holeRow.Match().TopEmptyCnt, 1);
    const float dy = holeRow.Play().gameField->LocalPosition().y - full.Play().gameField->LocalPosition().y;
    EXPECT_NEAR(dy, 0.36f, 1e-5f);
    // Only column 0 is used: eight empty columns on the right move the board right by four cells.
    EXPECT_NEAR(full.Play().gameField->LocalPosition().x, 8 * 0.36f - 2.88f, 1e-5f);
}

// At most one column has a weight, so the outcome does not depend on a seed. With all weights at
// zero the piece turns Normal in the colour passed in. On a belt the bread result falls back to
// that same plain piece, while the butterfly, which brings no layer, stands.
TEST(StageSetUp, TheMysteryOutcomeFollowsItsWeights)
{
    struct Case
    {
        const char* name;
        int column; // the only weighted outcome
        bool belt;
        ItemType item;   // None = the cell is emptied
        PanelType layer; // Default_Full = no layer
        int defence;
    };
    const Case cases[] = {
        {"all weights zero", -1, false, ItemType::Normal, PanelType::Default_Full, 0},
        {"bomb", 2, false, ItemType::Bomb, PanelType::Default_Full, 0},
        {"bomb under ice", 7, false, ItemType::Bomb, PanelType::Ice_Cage, 1},
        {"bread of three", 12, false, ItemType::None, PanelType::Bread_Block, 3},
        {"ice cream", 15, false, ItemType::None, PanelType::IceCream_Block, 1},
        {"a belt never gets a layer", 12, true, ItemType::Normal, PanelType::Default_Full, 0},
        {"butterfly on a belt", 21, true, ItemType::Butterfly, PanelType::Default_Full, 0},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap("Mystery:B .\n"));
        m3::MysteryData data;
        if (c.column >= 0) data.List_Prob[0][static_cast<std::size_t>(c.column)] = 5;
        // Must follow the weight written above, since the totals come from the weights. The data
        // is stored after the map load, because loading fills m_MysteryData too.
        data.InitTotal();
        h.Items().m_MysteryData = data;
        Board& cell = *h.Cell(0, 0);
        cell.IsConveyerBeltBoard = c.belt;
        cell.MysteryChange(ColorType::BLUE);
        const m3::Item* item = cell.GetItem();
        EXPECT_EQ(item ? item->m_ItemType : ItemType::None, c.item) << c.name;
        if (item && item->m_ItemType != ItemType::Rainbow)
        {
            EXPECT_EQ(item->m_Color, ColorType::BLUE) << c.name;
        }
        const m3::Panel* top = cell.TopPanel();
        EXPECT_EQ(top ? top->m_PanelType : PanelType::Default_Full, c.layer) << c.name;
        if (top)
        {
            EXPECT_EQ(top->Defence, c.defence) << c.name;
        }
    }
}

// The hook returns an empty optional and is set before the load that calls it. Set-up must then
// store a table with a total of 0, not leave m_MysteryData empty, so opening a Mystery piece still
// works.
TEST(StageSetUp, MissingWeightTablesMeanEveryOutcomeIsPlain)
{
    test::PlayHarness h;
    std::vector<std::string> warnings;
    // This switch is shared by the whole program, so it is turned off again right after the load.
    m3::Util::Debug::bLogWarning = true;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view m)
        {
            if (level == eng::LogLevel::Warning) warnings.emplace_back(m);
        });
    h.Items().loadMysteryData = [] { return std::optional<m3::MysteryData>{}; };
    ASSERT_TRUE(h.LoadMap("Mystery:R\n"));
    m3::Util::Debug::bLogWarning = false;
    ASSERT_TRUE(h.Items().m_MysteryData.has_value());
    EXPECT_EQ(h.Items().m_MysteryData->total[0], 0);
    EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& w) { return w.find("MysteryData") != std::string::npos; }),
              warnings.end());
    h.Cell(0, 0)->MysteryChange(ColorType::RED);
    EXPECT_EQ(h.ItemAt(0, 0)->m_ItemType, ItemType::Normal);
}

// Entry 0 is compared as a whole object, so a field added, dropped or renamed in the dump fails
// here. It is a gravity head because it lies in the top row, and a drop start because the cell
// beneath it, entry 9, is a hole.
TEST(StageSetUp, TheBoardDumpListsEveryCellInIndexOrder)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R{Ice_Cage} Bomb:G\n_ .\n"));
    const auto dump = nlohmann::json::parse(m3::BoardDumpText(h.Match()));
    ASSERT_EQ(dump.size(), 81u);
    EXPECT_EQ(dump[0], nlohmann::json::parse(R"({"x":0,"y":0,"item":"Normal","color":"RED","panels":["Ice_Cage"],
        "fall":"U","warp":null,"markers":[],"dropStart":true,"gravityHead":true})"));
    EXPECT_EQ(dump[1]["item"], "Bomb");
    EXPECT_EQ(dump[1]["color"], "GREEN");
    EXPECT_EQ(dump[9]["item"], nullptr);
    EXPECT_EQ(dump[9]["color"], "None");
    EXPECT_EQ(dump[9]["panels"], nlohmann::json::parse(R"(["Default_Empty"])"));
    EXPECT_TRUE(dump[10]["panels"].empty());
    EXPECT_EQ(dump[80]["x"], 8);
    EXPECT_EQ(dump[80]["y"], 8);
}

// The dump shows the layout set-up made: fall sides, warp links, markers, drop starts and gravity heads, each
// read back from the board the set-up laid, so a lost link or marker shows in the file.
TEST(StageSetUp, TheBoardDumpShowsTheLayoutTheSetUpMade)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap(kFixture);
    // The belt is added to the stage before the board is laid; 2 + 9 * 3 = 29 is the cell at (2,
    // 3).
    stage.panels[2 + 9 * 3].listinfo.push_back(
        {PanelType::ConveyerBelt, 0, 0, R"({"Type":0,"Dir_In":3,"Dir_Out":4,"WaropIndex":30})"});
    ASSERT_TRUE(h.LoadStage(stage));
    const auto dump = nlohmann::json::parse(m3::BoardDumpText(h.Match()));
    ASSERT_EQ(dump.size(), 81u);
    const auto at = [&dump](int x, int y) -> const nlohmann::json&
    { return dump[static_cast<std::size_t>(x + 9 * y)]; };

    EXPECT_EQ(at(0, 1)["warp"], nlohmann::json::parse(R"({"x":4,"y":1})"));
    EXPECT_EQ(at(4, 1)["warp"], nlohmann::json::parse(R"({"x":0,"y":1})"));
    EXPECT_EQ(at(1, 1)["warp"], nullptr);
    EXPECT_EQ(at(0, 3)["markers"], nlohmann::json::parse(R"(["FoodArrive"])"));
    EXPECT_EQ(at(4, 3)["markers"], nlohmann::json::parse(R"(["JellyBearStart"])"));
    EXPECT_EQ(at(2, 3)["markers"], nlohmann::json::parse(R"(["ConveyerBelt"])"));
    EXPECT_TRUE(at(1, 3)["markers"].empty());
    // The markers are not layers.
    EXPECT_TRUE(at(0, 3)["panels"].empty());

    // Compares each entry with the live lists and drop sides; a cell with no drop side must show a
    // null fall. The fixed coordinates after the loop are needed as well, since a dump of wrongly
    // filled lists would still agree with them.
    for (int i = 0; i < m3::kCellCount; ++i)
    {
        const Board& b = *h.Match().GetBoard(i);
        const auto& cell = dump[static_cast<std::size_t>(i)];
        const auto& starts = h.Match().m_ListDropStart;
        const auto& heads = h.Match().m_ListDropHead;
        EXPECT_EQ(cell["dropStart"], std::find(starts.begin(), starts.end(), &b) != starts.end()) << i;
        EXPECT_EQ(cell["gravityHead"], std::find(heads.begin(), heads.end(), &b) != heads.end()) << i;
        if (b.m_PossibleDropDirs.empty())
            EXPECT_EQ(cell["fall"], nullptr) << i;
        else
            EXPECT_EQ(cell["fall"], std::string(m3::DROP_DIRName(b.DropDir()))) << i;
    }
    EXPECT_EQ(at(3, 1)["gravityHead"], true); // fed only from the creator-empty cell above
    EXPECT_EQ(at(3, 2)["gravityHead"], false);
    EXPECT_EQ(at(1, 3)["dropStart"], true); // the bottom of a plain column
    EXPECT_EQ(at(1, 0)["dropStart"], false);
}

// A gravity cell shows the side it currently falls from, and a list-drop start is a drop start.
TEST(StageSetUp, TheBoardDumpShowsAGravityCellsCurrentSide)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("*[LU] *\n*[*] *\n"));
    // The side is changed without a reload between the two dumps, so the dump has to read the
    // cell's state at the moment of the call.
    h.Cell(0, 0)->SetDropDir(DROP_DIR::U);
    auto dump = nlohmann::json::parse(m3::BoardDumpText(h.Match()));
    EXPECT_EQ(dump[0]["fall"], "U");
    h.Cell(0, 0)->SetDropDir(DROP_DIR::L);
    dump = nlohmann::json::parse(m3::BoardDumpText(h.Match()));
    EXPECT_EQ(dump[0]["fall"], "L");
    EXPECT_EQ(dump[9]["dropStart"], true);
}

} // namespace
