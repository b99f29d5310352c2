#include <gtest/gtest.h>

#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::DROP_DIR;
using m3::Item;

// One column of empty cells under a piece at the top.
constexpr const char* kColumn = "R\n.\n.\n.\n.\n";

class Fall : public ::testing::Test
{
protected:
    test::PlayHarness h;
    void SetUp() override { ASSERT_TRUE(h.LoadMap(kColumn)); }

    // Moves the top piece down `cells` cells, one fall step per cell as the refill does, and returns the frames
    // each step took (the start call runs the first frame of a step at once).
    std::vector<int> FallDown(int cells, bool create)
    {
        Item* item = h.ItemAt(0, 0);
        std::vector<int> frames;
        int target = 0;
        int framesThisStep = 1;
        bool arrived = false;
        std::function<void()> next = [&]
        {
            ++target;
            arrived = false;
            framesThisStep = 1;
            Board* to = h.Cell(0, target);
            item->DropAnim(
                to->GetBoardPos(), create && target == 1, false, to, [&] { arrived = true; }, DROP_DIR::U);
        };
        next();
        while (target <= cells)
        {
            if (arrived)
            {
                frames.push_back(framesThisStep);
                if (target == cells) break;
                next();
                if (arrived) continue;
            }
            h.Step();
            ++framesThisStep;
            if (framesThisStep > 600) break;
        }
        return frames;
    }
};

TEST_F(Fall, AnExistingPieceStartsSlowAndKeepsItsSpeedFromCellToCell)
{
    // 0.6 units per second with a step that grows by 0.07 each frame on the first cell, then by 0.07 flat.
    EXPECT_EQ(FallDown(1, false), (std::vector<int>{14}));
}

TEST_F(Fall, ASpawnedPieceStartsFastAndEachCellIsQuickerOrAsQuick)
{
    // 7.4 units per second, 8.24 after the first cell, then 0.24 more per cell of six frames.
    EXPECT_EQ(FallDown(4, true), (std::vector<int>{6, 6, 6, 5}));
    EXPECT_FLOAT_EQ(h.ItemAt(0, 0)->m_ItemDrop.C_Speed, 7.4f); // landed on the last row: the fall state is reset
}

TEST_F(Fall, SpeedNeverPassesTheCap)
{
    h.Items().MaxSpeed = 8.3f;
    Item* item = h.ItemAt(0, 0);
    float fastest = 0.0f;
    bool done = false;
    Board* to = h.Cell(0, 4);
    item->DropAnim(
        to->GetBoardPos(), true, false, to, [&] { done = true; }, DROP_DIR::U);
    while (!done)
    {
        fastest = std::max(fastest, item->m_ItemDrop.C_Speed);
        h.Step();
    }
    EXPECT_FLOAT_EQ(fastest, 8.3f);
}

TEST_F(Fall, ADiagonalSlideGrowsItsStepByTheSquareRootOfTwo)
{
    Item* item = h.ItemAt(0, 0);
    Board* to = h.Cell(0, 1);
    item->DropAnim(
        to->GetBoardPos(), false, true, to, [] {}, DROP_DIR::U);
    EXPECT_NEAR(item->m_ItemDrop.Accel, 0.07f * 1.4142135f, 1e-6f);
    h.Step();
    EXPECT_NEAR(item->m_ItemDrop.Accel, 2.0f * 0.07f * 1.4142135f, 1e-6f);
}

TEST_F(Fall, AFallIntoAWarpStopsAtThePointAndResetsTheSpeed)
{
    Item* item = h.ItemAt(0, 0);
    const eng::Vec3 start = item->GetObject().WorldPosition();
    const eng::Vec3 point = start + eng::Vec3{0.0f, -0.72f, 0.02f};
    bool done = false;
    item->DropAnim(
        point, true, false, nullptr, [&] { done = true; }, DROP_DIR::U);
    ASSERT_TRUE(h.RunUntil([&] { return done; }, 60));
    EXPECT_LT(eng::Distance(item->GetObject().WorldPosition(), point), 0.01f);
    EXPECT_FLOAT_EQ(item->m_ItemDrop.C_Speed, 7.4f);
    EXPECT_FALSE(item->m_ItemDrop.CreateDrop);
}

TEST_F(Fall, ASpawnedPieceBehindAnOccupiedCellStartsAgainFromTheSlowStart)
{
    // (0, 2) holds a piece and is fed from (0, 1): the spawned piece passing (0, 1) must not run into it.
    h.Cell(0, 2)->GenItem(m3::ItemType::Normal, m3::ColorType::BLUE, false, false, false);
    Item* item = h.ItemAt(0, 0);
    bool done = false;
    Board* to = h.Cell(0, 1);
    item->DropAnim(
        to->GetBoardPos(), true, false, to, [&] { done = true; }, DROP_DIR::U);
    ASSERT_TRUE(h.RunUntil([&] { return done; }, 60));
    // The reset is the one the refill relies on: the next step starts as a piece already on the board.
    EXPECT_FALSE(item->m_ItemDrop.CreateDrop);
    EXPECT_TRUE(item->m_ItemDrop.FirstBoardDrop);
    EXPECT_FLOAT_EQ(item->m_ItemDrop.E_Speed, 0.6f);
}

TEST(FallLanding, SquashHasOneStageWhenNormalTwoWhenSoftAndNoneWhenHard)
{
    struct Case
    {
        m3::ItemHardness hardness;
        float widthWhileFalling;
        float widthAfter[3]; // 0.1 s, 0.2 s and 0.3 s after the landing
    };
    const Case cases[] = {
        {m3::ItemHardness::HARD, 1.0f, {1.0f, 1.0f, 1.0f}},
        {m3::ItemHardness::NORMAL, 0.95f, {1.05f, 1.0f, 1.0f}},
        {m3::ItemHardness::SOFT, 0.9f, {1.1f, 0.9f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap("R\n.\n")); // the cell below has nothing under it: the piece lands there
        h.Items().Hardness = c.hardness;
        Item* item = h.ItemAt(0, 0);
        bool done = false;
        Board* to = h.Cell(0, 1);
        item->DropAnim(
            to->GetBoardPos(), false, false, to, [&] { done = true; }, DROP_DIR::U);
        h.Step(8);
        EXPECT_NEAR(item->GetObject().LocalScale().x, c.widthWhileFalling, 0.005f);
        ASSERT_TRUE(h.RunUntil([&] { return done; }, 60));
        // The landing frame already advanced the squash by one frame.
        const int steps[3] = {5, 6, 6};
        for (int i = 0; i < 3; ++i)
        {
            const float expected = c.widthAfter[i];
            h.Step(steps[i]);
            EXPECT_NEAR(item->GetObject().LocalScale().x, expected, 0.02f) << static_cast<int>(c.hardness);
        }
        EXPECT_EQ(h.Sound().Count("drop"), 1);
    }
}

TEST_F(Fall, APieceLeavingMidFallReleasesItsTargetCell)
{
    Item* item = h.ItemAt(0, 0);
    Board* to = h.Cell(0, 1);
    to->IsDropAnim = true; // as the refill marks a cell receiving a piece
    h.Cell(0, 0)->m_item.Reset();
    bool done = false;
    item->DropAnim(
        to->GetBoardPos(), false, false, to, [&] { done = true; }, DROP_DIR::U);
    h.Step(2);
    item->Destroy();
    EXPECT_FALSE(to->IsDropAnim);
    EXPECT_TRUE(to->IsMatchingCheck);
    h.Step(30);
    EXPECT_FALSE(done); // a stopped fall never reports an arrival
}

TEST_F(Fall, ArrivalIsCrossingTheTargetAlongTheFall)
{
    struct Case
    {
        DROP_DIR dir;
        eng::Vec3 pos;
        bool arrived;
    };
    const eng::Vec3 des{1.0f, 1.0f, 0.0f};
    const Case cases[] = {
        {DROP_DIR::U, {1.0f, 1.01f, 0.0f}, false},   {DROP_DIR::U, {1.0f, 1.0f, 0.0f}, true},
        {DROP_DIR::D, {1.0f, 0.99f, 0.0f}, false},   {DROP_DIR::D, {1.0f, 1.2f, 0.0f}, true},
        {DROP_DIR::L, {0.9f, 1.0f, 0.0f}, false},    {DROP_DIR::L, {1.1f, 1.0f, 0.0f}, true},
        {DROP_DIR::R, {1.1f, 1.0f, 0.0f}, false},    {DROP_DIR::R, {0.9f, 1.0f, 0.0f}, true},
        {DROP_DIR::List, {1.0f, 1.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Item::Arrive(c.dir, c.pos, des), c.arrived) << static_cast<int>(c.dir);
}

} // namespace
