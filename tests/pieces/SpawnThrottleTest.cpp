/*
 * Checks the rules by which ItemManager allows a special piece to spawn: room on the board, spawns
 * per move, moves between spawns, open columns and rows, the match state, and a cage for keys.
 * Each test edits the fixture's stage, calls Load, and then asks the IsCreate methods about cells
 * of the top row. Asking is not free of effects: a yes is recorded as a spawn of the current move,
 * so the order and number of calls matter. The IntervalApply methods close a move and make room
 * for the next.
 */
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "pieces/ItemManager.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ItemManager;

class SpawnThrottle : public ::testing::Test
{
protected:
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap(". . .\n. . .\n");

    void Load() { ASSERT_TRUE(h.LoadStage(stage)); }
    m3::Board* Top(int x) { return h.Cell(x, 0); }
    ItemManager& F() { return h.Items(); }
};

TEST_F(SpawnThrottle, AKindWithoutRoomOnTheBoardNeverSpawns)
{
    stage.DonutSpawnLine.fill(true);
    stage.DonutSpawnLineY.fill(true);
    // The lines are open and five spawns a move are allowed, so only the maximum of 0 can refuse.
    stage.Donut_MaxExist = 0;
    stage.Donut_SpawnCnt = 5;
    Load();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(F().IsCreateDonut(Top(i)));
    EXPECT_FALSE(F().Donut_Create);
}

// With a minimum of 2 and one spawn a move, the first two requests pass at live counts 0 and 1,
// although the second exceeds the move's allowance. From a live count of 2 on, the allowance
// holds.
TEST_F(SpawnThrottle, BelowTheMinimumThereIsNoCapPerMoveAboveItOnePerMove)
{
    stage.SpiralSpawnLine.fill(true);
    stage.SpiralSpawnLineY.fill(true);
    stage.Spiral_MaxExist = 10;
    stage.Spiral_MinExist = 2;
    stage.Spiral_SpawnCnt = 1;
    Load();
    // No spiral on the board: several may come in one refill, each recorded.
    EXPECT_TRUE(F().IsCreateSpiral(Top(0), true));
    // The yes above only records a spawn; placing the piece is what raises the live count that is
    // compared with the minimum.
    h.Cell(0, 0)->GenItem(m3::ItemType::Spiral, m3::ColorType::None, false, false, false);
    EXPECT_TRUE(F().IsCreateSpiral(Top(1), true));
    h.Cell(1, 0)->GenItem(m3::ItemType::Spiral, m3::ColorType::None, false, false, false);
    EXPECT_EQ(F().Spiral_SpawnCnt, 2);
    // Two on the board: the move already spawned, so no more this move.
    EXPECT_FALSE(F().IsCreateSpiral(Top(2), true));
    // Closing the move clears its 2 recorded spawns, so one more is allowed even though the board
    // already holds the minimum.
    F().Spiral_IntervalApply();
    EXPECT_EQ(F().Spiral_SpawnCnt, 0);
    EXPECT_EQ(F().Spiral_Interval, 1);
    EXPECT_TRUE(F().IsCreateSpiral(Top(2), true));
    h.Cell(2, 0)->GenItem(m3::ItemType::Spiral, m3::ColorType::None, false, false, false);
    EXPECT_FALSE(F().IsCreateSpiral(Top(2), true));
    EXPECT_EQ(m3::PlayContext::For(h.Scene()).LiveCount(m3::LiveKind::Spiral), 3);
}

// With an interval of 2, requests are refused until two moves have been closed, then one passes.
TEST_F(SpawnThrottle, TheIntervalCountsSpentMovesSinceTheLastSpawningMove)
{
    stage.DonutSpawnLine.fill(true);
    stage.DonutSpawnLineY.fill(true);
    stage.Donut_MaxExist = 10;
    stage.Donut_Interval = 2;
    stage.Donut_SpawnCnt = 1;
    Load();
    EXPECT_FALSE(F().IsCreateDonut(Top(0))); // a fresh stage: the first moves spawn none
    F().Donut_IntervalApply();
    EXPECT_FALSE(F().IsCreateDonut(Top(0)));
    F().Donut_IntervalApply();
    EXPECT_TRUE(F().IsCreateDonut(Top(0)));
    // Closing a move that spawned starts the count again at 1 instead of adding to it, and 1 is
    // still below the interval of 2.
    F().Donut_IntervalApply(); // the spawning move ends: one move since it
    EXPECT_EQ(F().Donut_Interval, 1);
    EXPECT_FALSE(F().IsCreateDonut(Top(0)));
}

TEST_F(SpawnThrottle, LinesDecideWhereAndRowsOnlyWithOwnGravity)
{
    // The index is the column, so only column 1 is open.
    stage.TimeBombSpawnLine = {false, true, false, false, false, false, false, false, false};
    stage.TimeBombSpawnLineY.fill(false);
    stage.TimeBomb_MaxExist = 10;
    stage.TimeBomb_SpawnCnt = 10;
    stage.isUseGravity = false; // rows do not count
    Load();
    // True as the second argument makes the spawn lines count; false, as for a creator, passes
    // over them, which is why column 0 is refused here and allowed below.
    EXPECT_FALSE(F().IsCreateTimeBomb(Top(0), true));
    EXPECT_TRUE(F().IsCreateTimeBomb(Top(1), true));
    // A creator spawns time bombs in any column.
    EXPECT_TRUE(F().IsCreateTimeBomb(Top(0), false));

    // Set on the match's own stage data, with no new Load, so column 1, allowed a moment ago, is
    // now refused because of its row alone.
    h.Match().m_CSD.isUseGravity = true; // now the (all off) row set counts too
    EXPECT_FALSE(F().IsCreateTimeBomb(Top(1), true));
}

TEST_F(SpawnThrottle, BonusTimeBlocksTheNastyKindsButNotSpiralsAndDonuts)
{
    // All six kinds get the same open lines, maximum and allowance, so the different answers below
    // come from the match state.
    for (auto* line : {&stage.SpiralSpawnLine, &stage.DonutSpawnLine, &stage.TimeBombSpawnLine, &stage.MysterySpawnLine,
                       &stage.ChameleonSpawnLine, &stage.KeySpawnLine})
        line->fill(true);
    for (auto* row : {&stage.SpiralSpawnLineY, &stage.DonutSpawnLineY, &stage.TimeBombSpawnLineY,
                      &stage.MysterySpawnLineY, &stage.ChameleonSpawnLineY, &stage.KeySpawnLineY})
        row->fill(true);
    for (int* m : {&stage.Spiral_MaxExist, &stage.Donut_MaxExist, &stage.TimeBomb_MaxExist, &stage.Mystery_MaxExist,
                   &stage.Chameleon_MaxExist, &stage.Key_MaxExist})
        *m = 5;
    for (int* n : {&stage.Spiral_SpawnCnt, &stage.Donut_SpawnCnt, &stage.TimeBomb_SpawnCnt, &stage.Mystery_SpawnCnt,
                   &stage.Chameleon_SpawnCnt, &stage.Key_SpawnCnt})
        *n = 5;
    stage.panels[10].listinfo.push_back({m3::PanelType::Bottle_Cage, 1, 0, std::nullopt}); // keys need a cage
    Load();
    h.Match().m_MatchState = m3::MatchState::BonusTime;
    EXPECT_TRUE(F().IsCreateSpiral(Top(0), true));
    EXPECT_TRUE(F().IsCreateDonut(Top(0)));
    EXPECT_FALSE(F().IsCreateTimeBomb(Top(0), true));
    EXPECT_FALSE(F().IsCreateMystery(Top(0)));
    EXPECT_FALSE(F().IsCreateChameleon(Top(0)));
    EXPECT_FALSE(F().IsCreateKey(Top(0), true));
    // The same key request now passes, which shows that bonus time refused it and not a lack of
    // room or of a cage.
    h.Match().m_MatchState = m3::MatchState::Playing;
    EXPECT_TRUE(F().IsCreateKey(Top(0), true));
}

TEST_F(SpawnThrottle, KeysNeedABottleCageEvenFromACreator)
{
    stage.KeySpawnLine.fill(true);
    stage.KeySpawnLineY.fill(true);
    stage.Key_MaxExist = 5;
    stage.Key_SpawnCnt = 5;
    Load();
    EXPECT_FALSE(F().IsCreateKey(Top(0), true));
    // False lifts the line check for a creator but not the need for a cage.
    EXPECT_FALSE(F().IsCreateKey(Top(0), false));
    EXPECT_FALSE(F().Key_Create);
}

TEST_F(SpawnThrottle, EachStageStartsWithFreshCounters)
{
    stage.DonutSpawnLine.fill(true);
    stage.DonutSpawnLineY.fill(true);
    stage.Donut_MaxExist = 10;
    stage.Donut_SpawnCnt = 1;
    Load();
    EXPECT_TRUE(F().IsCreateDonut(Top(0)));
    // No donut was placed in between: the first yes alone used up the one spawn of this move.
    EXPECT_FALSE(F().IsCreateDonut(Top(1)));
    Load(); // the same stage again spawns as when played first
    EXPECT_EQ(F().Donut_SpawnCnt, 0);
    EXPECT_FALSE(F().Donut_Create);
    EXPECT_TRUE(F().IsCreateDonut(Top(0)));
}

} // namespace
