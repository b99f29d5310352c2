// Match rules seen through a whole swap: jam carried by a match, and the bonus-time pause.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::StepType;

m3::Stage Closed(const char* map)
{
    m3::Stage stage = test::StageFromMap(map);
    stage.defaultSpawnLine.fill(false);
    return stage;
}

TEST(MatchRules, AMatchTouchingJamSpreadsItToEveryMatchedCell)
{
    struct Case
    {
        const char* name;
        const char* map;                      // the swap is (2, 0) with (2, 1): a red three along the top row
        std::vector<std::pair<int, int>> jam; // the cells with jam once the swap is over
    };
    const std::vector<Case> cases = {
        {"one matched cell has jam", "R{Jam} R G B\nB Y R Y\nG B Y B\n", {{0, 0}, {1, 0}, {2, 0}}},
        {"jam only next to the match stays where it is", "R R G B{Jam}\nB Y R Y\nG B Y B\n", {{3, 0}}},
        {"no jam: none is made", "R R G B\nB Y R Y\nG B Y B\n", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        ASSERT_TRUE(h.StartStage(Closed(c.map)));
        h.Swap(2, 0, 2, 1);
        ASSERT_TRUE(
            h.RunUntil([&] { return !h.Match().isSwitching && h.Match().m_StepType != StepType::Matching; }, 600));
        std::vector<std::pair<int, int>> jam;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                if (h.Cell(x, y)->IsJamBoard) jam.emplace_back(x, y);
        EXPECT_EQ(jam, c.jam) << h.DumpBoard();
    }
}

TEST(MatchRules, WhileMatchPauseIsSetNoMatchIsLookedForAndTheSettledBoardGoesToClear)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(Closed("R R G B\nB Y R Y\nG B Y B\n")));
    h.Match().MatchPause = true;
    h.Swap(2, 0, 2, 1);
    bool cleared = false;
    ASSERT_TRUE(h.RunUntil(
        [&]
        {
            cleared = cleared || h.Match().m_StepType == StepType::Clear;
            return cleared;
        },
        600))
        << h.DumpBoard();
    // The three reds stay: nothing was matched.
    for (int x = 0; x < 3; ++x)
    {
        ASSERT_NE(h.ItemAt(x, 0), nullptr) << x;
        EXPECT_EQ(h.ItemAt(x, 0)->m_Color, m3::ColorType::RED) << x;
    }
}

TEST(MatchRules, APlusCompletedByAFallingPieceMakesACrossLineAtTheCrossing)
{
    test::PlayHarness h;
    // The crossing (1, 1) is a warp exit: the red coming through the warp from (3, 0) completes the plus without
    // any arm moving. Columns 5 to 8 keep a move on the board.
    m3::Stage stage = Closed("# R # R{Warp_In:1} _ R R B R\nR .{Warp_Out:1} R _\n# R # _\n");
    ASSERT_TRUE(h.Match().StartGame(stage));
    bool made = false;
    ASSERT_TRUE(h.RunUntil(
        [&]
        {
            made = made || h.Cell(1, 1)->m_NextItemType == m3::ItemType::Line_C;
            return h.Match().m_MatchState != m3::MatchState::PrepareGame &&
                   h.Match().m_StepType != StepType::Matching && !h.Cell(1, 1)->IsDropAnim;
        },
        900))
        << h.DumpBoard();
    EXPECT_TRUE(made) << "the special is made in the crossing cell";
    // The arms and the crossing burst; the cross line then falls into the emptied cell below.
    EXPECT_EQ(h.ItemAt(1, 0), nullptr) << h.DumpBoard();
    EXPECT_EQ(h.ItemAt(0, 1), nullptr);
    EXPECT_EQ(h.ItemAt(2, 1), nullptr);
    EXPECT_EQ(h.ItemAt(1, 1), nullptr);
    ASSERT_NE(h.ItemAt(1, 2), nullptr) << h.DumpBoard();
    EXPECT_EQ(h.ItemAt(1, 2)->m_ItemType, m3::ItemType::Line_C) << h.DumpBoard();
}

TEST(MatchRules, ASpecialGoesToTheFirstMatchedCellThatCanBurstWhenTheExaminedOneCannotTakeIt)
{
    struct Case
    {
        const char* name;
        std::function<void(m3::Item&)> mark; // done to the red that is swapped in
        int sx;                              // the column of row 0 where the line is made
    };
    const std::vector<Case> cases = {
        {"a plain swapped piece takes it", [](m3::Item&) {}, 2},
        // The horizontal run is listed leftwards from the examined cell first: (1, 0) is the first cell.
        {"a swapped piece that cannot burst", [](m3::Item& i) { i.m_Brust = false; }, 1},
        {"a swapped piece that already carries a next piece", [](m3::Item& i) { i.HaveNextItem = true; }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        ASSERT_TRUE(h.StartStage(Closed("R R G R B\nB Y R Y G\nG B Y B Y\n")));
        ASSERT_NE(h.ItemAt(2, 1), nullptr);
        c.mark(*h.ItemAt(2, 1));
        h.Swap(2, 0, 2, 1);
        bool made = false;
        ASSERT_TRUE(h.RunUntil(
            [&]
            {
                made = made || h.Cell(c.sx, 0)->m_NextItemType == m3::ItemType::Line_Y;
                return !h.Match().isSwitching && h.Match().m_StepType != StepType::Matching;
            },
            600));
        EXPECT_TRUE(made) << h.DumpBoard();
        ASSERT_NE(h.ItemAt(c.sx, 0), nullptr) << h.DumpBoard();
        EXPECT_EQ(h.ItemAt(c.sx, 0)->m_ItemType, m3::ItemType::Line_Y) << h.DumpBoard();
    }
}

} // namespace
