#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/IceCreamStep.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "obstacles/IceCreamPanel.h"
#include "obstacles/JewelTreePanel.h"
#include "obstacles/Panel.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ItemType;
using m3::PanelType;

int Blocks(test::PlayHarness& h)
{
    int n = 0;
    for (m3::Board* b : h.Match().m_ListBoard)
        n += b->GetPanel(PanelType::IceCream_Block) != nullptr;
    return n;
}

// One turn of the ice-cream step on its own (the step after it is chosen by the step, not run here).
void Turn(m3::IceCreamStep& step) { step.Step_Play(); }

TEST(IceCreamGrowth, GrowsEverySecondTurnWithoutAHitAndRestartsAfterOne)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("R .{IceCream_Block:0:1} G\nB Y R\n");
    stage.IceCream_Interval = 2;
    ASSERT_TRUE(h.LoadStage(stage));
    h.Match().m_CSD.IceCream_Interval = 2;
    auto& ctx = m3::PlayContext::For(h.Scene());
    m3::IceCreamStep step(h.Match(), nullptr);
    step.Step_Init();
    Turn(step);
    EXPECT_EQ(Blocks(h), 1);
    EXPECT_EQ(step.IceCream_Interval, 1);
    Turn(step);
    EXPECT_EQ(Blocks(h), 2); // the second turn grows
    EXPECT_EQ(step.IceCream_Interval, 0);
    EXPECT_EQ(h.Sound().Count("icecream_grows"), 1);
    Turn(step);
    ctx.IceCreamBrust = true; // a block was hit during the next turn
    Turn(step);
    EXPECT_EQ(Blocks(h), 2);
    EXPECT_EQ(step.IceCream_Interval, 0);
    EXPECT_FALSE(ctx.IceCreamBrust);
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::IceCream), 2);
}

TEST(IceCreamGrowth, TheScriptedDrawPicksTheNeighbourAndNoFreeOneGrowsNothing)
{
    test::PlayHarness h({.scripted = true});
    ASSERT_TRUE(h.LoadMap("R .{IceCream_Block:0:2} G\nB Y R\n"));
    m3::IceCreamStep step(h.Match(), nullptr);
    step.Step_Init();
    // The pairs in order: bottom (1, 1), left (0, 0), right (2, 0); the draw 2 takes the right neighbour.
    h.Scripted().PushInt(2);
    Turn(step);
    ASSERT_NE(h.Cell(2, 0)->GetPanel(PanelType::IceCream_Block), nullptr);
    EXPECT_EQ(h.Cell(2, 0)->GetPanel(PanelType::IceCream_Block)->Defence, 2); // the grower's defence
    EXPECT_EQ(h.Cell(2, 0)->GetItem(), nullptr);

    test::PlayHarness walled;
    ASSERT_TRUE(walled.LoadMap("# .{IceCream_Block:0:1} #\n_ # _\n"));
    m3::IceCreamStep none(walled.Match(), nullptr);
    none.Step_Init();
    Turn(none);
    EXPECT_EQ(Blocks(walled), 1);
    EXPECT_EQ(none.IceCream_Interval, 0); // the counters were reset all the same
}

m3::JewelTreePanel* Tree(test::PlayHarness& h) { return h.Cell(0, 0)->GetPanel<m3::JewelTreePanel>(); }

// A goal still open: a tree refuses hits once every goal is met.
void OpenGoal(test::PlayHarness& h)
{
    h.Play().missions->List_MsInfo_PC.push_back({m3::MissionType::OrderN, m3::MissionKind::Purple, 99});
}

// One hit on the tree; true when it answered at once. The answer of a hit that starts the routine comes at its
// end, long after this returns: it is counted in a place that outlives the call.
bool HitTree(test::PlayHarness& h)
{
    static int answers = 0;
    const int before = answers;
    Tree(h)->Brust(nullptr, [](bool, m3::Panel*) { ++answers; });
    return answers != before;
}

// Whether any part of the tree's glow shows: every object named "glow" under the tree, whatever it draws.
bool Glowing(test::PlayHarness& h)
{
    std::vector<const eng::Object*> open{&Tree(h)->GetObject()};
    while (!open.empty())
    {
        const eng::Object* o = open.back();
        open.pop_back();
        if (o->Name() == "glow" && o->ActiveInHierarchy()) return true;
        for (const eng::Object* child : o->Children())
            if (child) open.push_back(child);
    }
    return false;
}

TEST(JewelTree, FourHitsThrowTheStagesPiecesOntoPlainPieces)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap(".{JewelTree_A:0:1} .{JewelTree_B:0:1} R G\n"
                                         ".{JewelTree_C:0:1} .{JewelTree_D:0:1} B Y\n");
    stage.JewelTreeItem = {ItemType::Line_X, ItemType::Line_Y, ItemType::Bomb, ItemType::Line_X};
    stage.JewelTreeItemColor = {m3::ColorType::RED, m3::ColorType::RED, m3::ColorType::BLUE, m3::ColorType::GREEN};
    ASSERT_TRUE(h.LoadStage(stage));
    OpenGoal(h);
    ASSERT_NE(Tree(h), nullptr);
    EXPECT_EQ(h.Cell(1, 1)->GetPanel<m3::JewelTreePanel>(), Tree(h)); // one object for the four cells
    EXPECT_FALSE(Glowing(h));
    for (int hit = 1; hit <= 3; ++hit)
    {
        SCOPED_TRACE("hit " + std::to_string(hit));
        EXPECT_FALSE(HitTree(h));
        EXPECT_TRUE(Tree(h)->IsProcess);
        EXPECT_TRUE(HitTree(h)); // a hit while it works answers at once and hangs nothing
        EXPECT_EQ(Tree(h)->JewelCnt, hit);
        ASSERT_TRUE(h.RunUntil([&] { return !Tree(h)->IsProcess; }, 60));
        EXPECT_FALSE(Glowing(h)); // a tree that is not full does not glow
    }
    // The fourth jewel fills the tree; it glows 0.3 s later, once the jewel has settled, and sparkles.
    HitTree(h);
    EXPECT_EQ(Tree(h)->JewelCnt, 4);
    h.Step(15);
    EXPECT_FALSE(Glowing(h));
    ASSERT_TRUE(h.RunUntil([&] { return Glowing(h); }, 6));
    ASSERT_NE(Tree(h)->m_Effect, nullptr);
    const auto* sparkle = Tree(h)->m_Effect->GetInChildren<eng::ParticleEmitter>();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->System().IsPlaying());
    // It glows while it throws, and stops with the pieces landed.
    h.Step(60);
    EXPECT_TRUE(Tree(h)->IsProcess);
    EXPECT_TRUE(Glowing(h));
    ASSERT_TRUE(h.RunUntil([&] { return !Tree(h)->IsProcess; }, 300));
    EXPECT_FALSE(Glowing(h));
    EXPECT_EQ(Tree(h)->JewelCnt, 0);
    int specials = 0;
    for (auto [x, y] : {std::pair{2, 0}, {3, 0}, {2, 1}, {3, 1}})
    {
        const m3::Item* piece = h.ItemAt(x, y);
        ASSERT_NE(piece, nullptr);
        specials += piece->m_ItemType != ItemType::Normal;
        EXPECT_FALSE(h.Cell(x, y)->IsBusy());
    }
    EXPECT_EQ(specials, 4);
    EXPECT_EQ(Tree(h)->Defence, 1); // never damaged
}

TEST(JewelTree, WithTwoPlainPiecesOnlyTwoAreThrownAndTheRestPutAway)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap(".{JewelTree_A:0:1} .{JewelTree_B:0:1} R\n"
                                         ".{JewelTree_C:0:1} .{JewelTree_D:0:1} G\n");
    stage.JewelTreeItem = {ItemType::Bomb, ItemType::Bomb, ItemType::Bomb, ItemType::Bomb};
    stage.JewelTreeItemColor = {m3::ColorType::RED, m3::ColorType::RED, m3::ColorType::RED, m3::ColorType::RED};
    ASSERT_TRUE(h.LoadStage(stage));
    OpenGoal(h);
    for (int hit = 0; hit < 4; ++hit)
    {
        HitTree(h);
        ASSERT_TRUE(h.RunUntil([&] { return !Tree(h)->IsProcess; }, 300));
    }
    EXPECT_EQ(h.ItemAt(2, 0)->m_ItemType, ItemType::Bomb);
    EXPECT_EQ(h.ItemAt(2, 1)->m_ItemType, ItemType::Bomb);
    h.Step(5);
    int live = 0;
    for (eng::Object* o : h.Scene().Objects())
        if (o && !o->Destroyed() && o->ActiveInHierarchy() && o->Get<m3::Item>()) ++live;
    EXPECT_EQ(live, 2); // the two pieces without a target went back to the pool
}

} // namespace
