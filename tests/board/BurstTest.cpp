/*
 * Plays small one-row boards through the harness and checks what a hit on a cell does to its piece
 * and its panel layers. A test loads a text map, calls a burst method on a cell, then steps frames
 * until the effect is due. State that changes within the call is asserted straight away; removal
 * of the piece or layer and the score popup are asserted after the frames have run. Pointers,
 * colours and scores the cell will no longer give are read before the hit.
 */
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "engine/scene/SpriteRenderer.h"
#include "obstacles/Panel.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::PanelType;

class Burst : public ::testing::Test
{
protected:
    test::PlayHarness h;
    // Turning the spawn line off keeps new pieces from being fed in, so a cell emptied by a burst
    // can be checked as empty.
    bool Load(const char* map)
    {
        m3::Stage stage = test::StageFromMap(map);
        stage.defaultSpawnLine.fill(false);
        return h.LoadStage(stage);
    }
    // True once no cell is busy. A burst still waiting out its delay does not make its cell busy,
    // so this cannot be used to wait for one.
    bool Settled()
    {
        for (const Board* b : h.Match().m_ListBoard)
            if (b->IsBusy()) return false;
        return true;
    }
};

TEST_F(Burst, APieceBurstsOnceScoresOnceAndLeavesItsCellEmpty)
{
    ASSERT_TRUE(Load("R G\n"));
    Board& cell = *h.Cell(0, 0);
    // Kept because the cell returns null after the burst; the piece object itself is only switched
    // off and can still be read.
    m3::Item* piece = cell.GetItem();
    const m3::ColorType colour = piece->m_Color;
    cell.Brust(false, 0.0f, false, false);
    cell.Brust(false, 0.0f, false, false); // a second request in the same frame finds the cell bursting
    EXPECT_TRUE(cell.IsItemBrusting);
    ASSERT_TRUE(h.RunUntil([&] { return Settled(); }, 60));
    EXPECT_EQ(cell.GetItem(), nullptr);
    EXPECT_FALSE(piece->GetObject().ActiveSelf());
    ASSERT_EQ(h.Ui().scoreTexts.size(), 1u);
    EXPECT_EQ(h.Ui().scoreTexts[0].score, piece->DestoryScore);
    EXPECT_EQ(h.Ui().scoreTexts[0].color, colour);
}

TEST_F(Burst, APieceHeldByACageOnlyHitsTheCage)
{
    // The last number in the map is the layer's Defence: 2 here, so one hit leaves 1.
    ASSERT_TRUE(Load("R{Ice_Cage:0:2} G\n"));
    Board& cell = *h.Cell(0, 0);
    m3::Panel* cage = cell.GetPanel(PanelType::Ice_Cage);
    ASSERT_NE(cage, nullptr);
    cell.Brust(false, 0.0f, false, false);
    EXPECT_FALSE(cell.IsItemBrusting);
    EXPECT_EQ(cell.PanelBrustingCount, 1);
    ASSERT_TRUE(h.RunUntil([&] { return Settled(); }, 60));
    EXPECT_NE(cell.GetItem(), nullptr); // the piece stays
    EXPECT_EQ(cage->Defence, 1);        // the cage is worn and stays
    EXPECT_EQ(cell.GetPanel(PanelType::Ice_Cage), cage);
    // Either is accepted, as the match step may already have begun by the frame on which the run
    // stops.
    EXPECT_TRUE(cell.IsMatchingCheck || h.Match().m_StepType == m3::StepType::Matching);
}

TEST_F(Burst, TheLastHitHidesTheLayerAtOnceAndRemovesItAQuarterSecondLater)
{
    ASSERT_TRUE(Load("R{Ice_Cage:0:1} G\n"));
    Board& cell = *h.Cell(0, 0);
    m3::Panel* cage = cell.GetPanel(PanelType::Ice_Cage);
    cell.Brust(false, 0.0f, false, false);
    EXPECT_EQ(cage->Defence, 0);
    EXPECT_FALSE(cage->m_SpriteRender->GetObject().ActiveSelf()); // hidden at once
    EXPECT_EQ(cell.GetPanel(PanelType::Ice_Cage), cage);          // still a layer
    // At 60 frames a second the quarter second is 15 frames: the layer is still there after 10 and
    // gone after 16.
    h.Step(10);
    EXPECT_EQ(cell.GetPanel(PanelType::Ice_Cage), cage);
    h.Step(6);
    EXPECT_EQ(cell.GetPanel(PanelType::Ice_Cage), nullptr);
    EXPECT_FALSE(cage->GetObject().ActiveSelf());
    EXPECT_EQ(cell.PanelBrustingCount, 0);
}

TEST_F(Burst, APieceAndItsFloorMakeOnePopup)
{
    ASSERT_TRUE(Load("R{Wafer_floor:0:1} G\n"));
    Board& cell = *h.Cell(0, 0);
    // Both scores are read before the hit, since the floor can't be looked up once it is removed.
    const int pieceScore = cell.GetItem()->DestoryScore;
    const int floorScore = cell.GetPanel(PanelType::Wafer_floor)->DestoryScore;
    cell.Brust(false, 0.0f, false, false);
    ASSERT_TRUE(h.RunUntil([&] { return Settled(); }, 60));
    ASSERT_EQ(h.Ui().scoreTexts.size(), 1u);
    EXPECT_EQ(h.Ui().scoreTexts[0].score, pieceScore + floorScore);
    EXPECT_EQ(cell.GetPanel(PanelType::Wafer_floor), nullptr);
}

TEST_F(Burst, AHitOnACellWhoseLayersAllRefuseDoesNothing)
{
    ASSERT_TRUE(Load("# .{Jam} .{Fixed_Block}\n"));
    for (int x = 0; x < 3; ++x)
    {
        Board& cell = *h.Cell(x, 0);
        cell.Brust(false, 0.0f, false, false);
        EXPECT_FALSE(cell.IsBusy()) << x;
    }
    EXPECT_TRUE(h.Ui().scoreTexts.empty());
    EXPECT_NE(h.Cell(1, 0)->GetPanel(PanelType::Jam), nullptr); // jam is never hit
}

// A burst next door reaches only the layers that react to it: a floor laid over a bread block lets the hit through
// to the bread; hit straight on, the top layer takes it.
TEST_F(Burst, ANeighboursBurstSkipsTheLayersThatDoNotReactToIt)
{
    for (const bool fromNeighbour : {true, false})
    {
        // A new board for each pass, so the second hit does not meet layers worn by the first.
        test::PlayHarness fresh;
        m3::Stage stage = test::StageFromMap("R .{Bread_Block:0:1}{Wafer_floor:0:1}\n");
        stage.defaultSpawnLine.fill(false);
        ASSERT_TRUE(fresh.LoadStage(stage));
        Board& cell = *fresh.Cell(1, 0);
        m3::Panel* bread = cell.GetPanel(PanelType::Bread_Block);
        m3::Panel* floor = cell.GetPanel(PanelType::Wafer_floor);
        ASSERT_TRUE(bread && floor);
        if (fromNeighbour)
            fresh.Cell(0, 0)->AroundBrust();
        else
            cell.PanelBrust(nullptr);
        EXPECT_EQ(bread->Defence, fromNeighbour ? 0 : 1) << (fromNeighbour ? "neighbour" : "direct");
        EXPECT_EQ(floor->Defence, fromNeighbour ? 1 : 0) << (fromNeighbour ? "neighbour" : "direct");
    }
}

TEST_F(Burst, JamSpreadsOnlyWhereAPieceCouldBe)
{
    ASSERT_TRUE(Load("R # _ .{Jam}\n"));
    EXPECT_TRUE(h.Cell(0, 0)->JamPanelCreateCountinue(true));
    EXPECT_TRUE(h.Cell(0, 0)->IsJamBoard);
    EXPECT_FALSE(h.Cell(1, 0)->JamPanelCreateCountinue(true)); // a wall stops the trail
    EXPECT_FALSE(h.Cell(1, 0)->IsJamBoard);
    // The same cell as above, now marked as jam: with false passed in, the answer is false.
    EXPECT_FALSE(h.Cell(0, 0)->JamPanelCreateCountinue(false));
    const std::size_t layers = h.Cell(3, 0)->Panels().size();
    h.Cell(3, 0)->JamPanelCreate(0.0f); // a jam cell keeps its one jam
    EXPECT_EQ(h.Cell(3, 0)->Panels().size(), layers);
}

TEST_F(Burst, ADelayedRangeBurstMarksNothingUntilItsTime)
{
    ASSERT_TRUE(Load("R G\n"));
    Board& cell = *h.Cell(0, 0);
    cell.Brust(true, 0.2f, false, false);
    EXPECT_FALSE(cell.IsBusy());
    // 0.2 s is 12 frames: after 11 nothing is marked, after 13 the burst has begun.
    h.Step(11);
    EXPECT_FALSE(cell.IsBusy());
    h.Step(2);
    EXPECT_TRUE(cell.IsItemBrusting);
}

} // namespace
