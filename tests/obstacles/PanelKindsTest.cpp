/*
 * Checks obstacle panels on small boards: a test loads a map or a stage into a PlayHarness, hits a
 * panel or starts a belt, steps frames, then reads back panels, pieces, counters and recorded
 * sounds. The choices that need no scene (PickDrop, PickTile, LookOf) are checked straight against
 * tables. Effects are spread over frames, so a removed panel or a landed key is looked for only
 * after stepping. Belts are prepared with ConveyerBeltInItSetting before ConveyerBeltMove starts
 * them, and ConveyerBeltStop puts the running surface away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/ConveyerBeltStep.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/WorldMask.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/FrameAnimator.h"
#include "obstacles/BottleCagePanel.h"
#include "obstacles/CakePanel.h"
#include "obstacles/ConveyerBeltPanel.h"
#include "obstacles/JamPanel.h"
#include "obstacles/Panel.h"
#include "obstacles/RingPanel.h"
#include "obstacles/S_TreePanel.h"
#include "obstacles/StelePanel.h"
#include "pieces/Item.h"
#include "stage/S_TreeData.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::ColorType;
using m3::ItemType;
using m3::Panel;
using m3::PanelType;

// What the burst callback reported. A refused hit and a callback that never ran both leave isbrust
// false, so calls has to be checked along with it.
struct Hit
{
    int calls = 0;
    bool isbrust = false;
};

// Hits the panel once and returns what its callback said. A null root stands for a direct hit, a
// cell for a neighbour bursting beside it. The callback writes to the local h, so this fits only
// panels that answer before Brust returns; effects that follow over later frames are not in the
// result.
Hit HitOnce(Panel& p, Board* root)
{
    Hit h;
    p.Brust(root,
            [&h](bool isbrust, Panel*)
            {
                ++h.calls;
                h.isbrust = isbrust;
            });
    return h;
}

TEST(DamagePanels, OneHitPerKind)
{
    struct Case
    {
        const char* map; // the panel is the top layer of cell (0, 0); (1, 0) is the bursting neighbour
        bool fromNeighbour;
        bool isbrust;
        int defence;       // after the hit
        const char* sound; // "" for none
        bool shakes;
    };
    // The last number in the braces is the starting Defence: a Bread_Block goes from 2 to 1 and
    // shakes, or from 1 to 0 without shaking. The Cracker does not count down: a direct hit takes
    // it from 4 straight to 0.
    const Case cases[] = {
        {".{Lolly_Cage:0:2} R", false, true, 1, "cage_destroy", false},
        {".{Ice_Cage:0:1} R", false, true, 0, "ice_crush", false},
        {".{Wafer_floor:0:2} R", false, true, 1, "w_crush", false},
        {".{Bread_Block:0:2} R", false, true, 1, "bread_destroy", true},
        {".{Bread_Block:0:1} R", false, true, 0, "bread_destroy", false},
        {".{IceCream_Block:0:2} R", false, true, 1, "icecream_removed", false},
        {".{S_Tree:0:2} R", false, true, 1, "defense_destroy", true},
        {".{Cracker:0:1} R", true, true, 0, "cracker_destroy", false},  // a red cracker, a red piece bursts
        {".{Cracker:0:1} B", true, false, 1, "", false},                // a blue one does nothing
        {".{Cracker:0:4} R", false, true, 0, "cracker_destroy", false}, // a direct hit breaks any colour
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap(c.map)) << c.map;
        Panel* p = h.Cell(0, 0)->TopPanel();
        ASSERT_NE(p, nullptr) << c.map;
        // Clears whatever loading the map may have played, so the counts below belong to the hit
        // alone.
        h.Sound().clips.clear();
        if (c.fromNeighbour)
            h.ItemAt(1, 0)->m_Color = std::string(c.map).back() == 'B' ? ColorType::BLUE : ColorType::RED;
        const Hit hit = HitOnce(*p, c.fromNeighbour ? h.Cell(1, 0) : nullptr);
        EXPECT_EQ(hit.calls, 1) << c.map;
        EXPECT_EQ(hit.isbrust, c.isbrust) << c.map;
        EXPECT_EQ(p->Defence, c.defence) << c.map;
        EXPECT_EQ(p->bShaking, c.shakes) << c.map;
        if (*c.sound)
            EXPECT_EQ(h.Sound().Count(c.sound), 1) << c.map;
        else
            EXPECT_TRUE(h.Sound().clips.empty()) << c.map;
    }
}

// A covered panel still answers its callback, once and with false, so a caller that waits for the
// answer is not left waiting; its Defence stays as it was.
TEST(DamagePanels, ABottleCageShieldsWhatLiesUnderIt)
{
    for (const char* map : {".{Bread_Block:0:2}{Bottle_Cage:0:1}", ".{IceCream_Block:0:2}{Bottle_Cage:0:1}",
                            ".{Cracker:0:1}{Bottle_Cage:0:1}"})
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap(map));
        Panel* under = h.Cell(0, 0)->Panels()[0];
        const int before = under->Defence;
        const Hit hit = HitOnce(*under, nullptr);
        EXPECT_EQ(hit.calls, 1) << map;
        EXPECT_FALSE(hit.isbrust) << map;
        EXPECT_EQ(under->Defence, before) << map;
        // The board's own hit stops at the cage, which takes no hits.
        h.Cell(0, 0)->PanelBrust(nullptr);
        EXPECT_EQ(h.Cell(0, 0)->PanelBrustingCount, 0) << map;
    }
}

// The flag is raised by the hit itself, not by the panel's removal: from Defence 2 the block still
// has 1 left.
TEST(DamagePanels, AHitOnIceCreamIsNotedForTheTurn)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".{IceCream_Block:0:2}\n"));
    auto& ctx = m3::PlayContext::For(h.Scene());
    EXPECT_FALSE(ctx.IceCreamBrust);
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::IceCream), 1);
    HitOnce(*h.Cell(0, 0)->TopPanel(), nullptr);
    EXPECT_TRUE(ctx.IceCreamBrust);
}

// The weights 2, 3 and 1 run up to 2, 5 and 6. Draws 0 and 1 stay below 2 and give Normal, 2 to 4
// stay below 5 and give Bomb, 5 gives Key. A draw equal to a running sum belongs to the next kind,
// which is why 2 and 5 are tested.
TEST(DamagePanels, TheTreeDropsTheFirstKindWhoseRunningWeightPassesTheDraw)
{
    m3::S_TreeData data;
    data.List_Prob[1][0] = 2; // Normal
    data.List_Prob[1][static_cast<std::size_t>(m3::S_TreeItemType::Bomb)] = 3;
    data.List_Prob[1][static_cast<std::size_t>(m3::S_TreeItemType::Key)] = 1;
    data.InitTotal();
    struct Case
    {
        int row, r;
        ItemType type;
        ColorType color;
    };
    const Case cases[] = {{1, 0, ItemType::Normal, ColorType::Rnd}, {1, 1, ItemType::Normal, ColorType::Rnd},
                          {1, 2, ItemType::Bomb, ColorType::Rnd},   {1, 4, ItemType::Bomb, ColorType::Rnd},
                          {1, 5, ItemType::Key, ColorType::Rnd},    {0, 0, ItemType::Normal, ColorType::Rnd},
                          {99, 0, ItemType::Normal, ColorType::Rnd}}; // a row past the table reads row 0
    for (const Case& c : cases)
    {
        const auto drop = m3::S_TreePanel::PickDrop(data, c.row, c.r);
        EXPECT_EQ(drop.type, c.type) << c.row << " " << c.r;
        EXPECT_EQ(drop.color, c.color) << c.row << " " << c.r;
    }
    // Row 2 gets a single Rainbow weight, so draw 0 lands on it. A rainbow has no colour of its
    // own: None is expected instead of the Rnd the other kinds carry.
    data.List_Prob[2][static_cast<std::size_t>(m3::S_TreeItemType::Rainbow)] = 1;
    EXPECT_EQ(m3::S_TreePanel::PickDrop(data, 2, 0).color, ColorType::None);
}

// The first hit takes Defence from 2 to 1 and leaves the cell empty. Twenty frames then give the
// shake time to run before the second hit, whose drop must be on the cell at once, with no frame
// stepped in between.
TEST(DamagePanels, ATreeShakesOnTheFirstHitAndDropsAPieceOnTheSecond)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".{S_Tree:0:2}\n"));
    Board& cell = *h.Cell(0, 0);
    EXPECT_EQ(cell.GetItem(), nullptr);
    HitOnce(*cell.TopPanel(), nullptr);
    EXPECT_EQ(cell.GetItem(), nullptr);
    h.Step(20);
    HitOnce(*cell.TopPanel(), nullptr);
    EXPECT_NE(cell.GetItem(), nullptr);
}

// The jam sides pick the sprite: 0 for none, 1 for one, 2 for two that meet, 3 for two facing, 4
// for three, 5 for all four. A corner is on when both sides meeting there carry jam and the
// diagonal between them does not. In TRB with tr, the top-right diagonal has jam, so only rb is
// on, giving 0010.
TEST(JamPanels, TheTileFollowsTheNeighbours)
{
    struct Case
    {
        const char* sides;     // of T L R B
        const char* diagonals; // of tl tr br bl that carry jam
        int sprite;
        float rotation;
        bool sets;
        const char* corners; // lt tr rb bl when set
    };
    const Case cases[] = {
        {"", "", 0, 0.0f, false, ""},
        {"B", "", 1, 0.0f, false, ""},
        {"L", "", 1, -90.0f, false, ""},
        {"T", "", 1, -180.0f, false, ""},
        {"R", "", 1, -270.0f, false, ""},
        {"BR", "", 2, 0.0f, true, "0010"},
        {"BR", "br", 2, 0.0f, true, "0000"},
        {"LB", "", 2, -90.0f, true, "0001"},
        {"TL", "", 2, -180.0f, true, "1000"},
        {"TR", "", 2, -270.0f, true, "0100"},
        {"TB", "", 3, 0.0f, false, ""},
        {"LR", "", 3, -90.0f, false, ""},
        {"TRB", "tr", 4, 0.0f, true, "0010"},
        {"LRB", "", 4, -90.0f, true, "0011"},
        {"TLB", "bl", 4, -180.0f, true, "1000"},
        {"TLR", "", 4, -270.0f, true, "1100"},
        {"TLRB", "tlbr", 5, 0.0f, true, "0101"},
    };
    for (const Case& c : cases)
    {
        const std::string s = c.sides, d = c.diagonals;
        // Looks names up as substrings, so joined names must not form another by chance: tlbr
        // contains tl and br, but neither tr nor bl.
        auto has = [](const std::string& set, const char* k) { return set.find(k) != std::string::npos; };
        const auto tile = m3::JamPanel::PickTile(has(s, "T"), has(s, "L"), has(s, "R"), has(s, "B"), has(d, "tl"),
                                                 has(d, "tr"), has(d, "br"), has(d, "bl"));
        EXPECT_EQ(tile.sprite, c.sprite) << s;
        EXPECT_FLOAT_EQ(tile.rotation, c.rotation) << s;
        EXPECT_EQ(tile.setsCorners, c.sets) << s;
        if (!c.sets) continue;
        std::string corners;
        for (bool on : tile.corners)
            corners += on ? '1' : '0';
        EXPECT_EQ(corners, c.corners) << s << " " << d;
    }
}

// Jam lies at (1, 0), (1, 1) and (2, 1), so cell (1, 1) has jam above and to the right: the TR
// case of the table, sprite 2 with corners 0100. The edge sprites use the same order, lt first, so
// index 1 is top-right.
TEST(JamPanels, AJamCellShowsTheCornerTowardsAJamlessDiagonal)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(". .{Jam} .\n. .{Jam} .{Jam}\n"));
    auto* jam = h.Cell(1, 1)->GetPanel<m3::JamPanel>();
    ASSERT_NE(jam, nullptr);
    h.Step(1);
    EXPECT_EQ(jam->m_SpriteRender->sprite, jam->List_Sprite[2]);
    ASSERT_NE(jam->List_SpriteEdge[1], nullptr);
    EXPECT_TRUE(jam->List_SpriteEdge[1]->ActiveSelf()); // top-right: jam above and right, none diagonally
    EXPECT_FALSE(jam->List_SpriteEdge[0]->ActiveSelf());
    h.Cell(2, 0)->GenPanel(PanelType::Jam, -1, 0, {});
    h.Step(1);
    EXPECT_FALSE(jam->List_SpriteEdge[1]->ActiveSelf());
}

// KeyBrust starts the flights and returns; the cages lose Defence when the keys land.
// PanelBrustingCount goes up at launch and must be back at 0 after landing, even where the target
// cage is already gone. ctx.ListBottlePanel holds the cages still closed, so it shrinks from 3 to
// 1 to 0.
TEST(BottleCages, KeyFlightsOpenCagesOneStepEach)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("Key:R R{Bottle_Cage:0:2} G{Bottle_Cage:0:1} B{Bottle_Cage:0:1} Key:B\n"));
    auto& ctx = m3::PlayContext::For(h.Scene());
    ASSERT_EQ(ctx.ListBottlePanel.size(), 3u);
    auto* big = h.Cell(1, 0)->GetPanel<m3::BottleCagePanel>();
    auto* small = h.Cell(2, 0)->GetPanel<m3::BottleCagePanel>();
    // One key: every cage loses one defence; the two of defence 1 open.
    m3::BottleCagePanel::KeyBrust(ctx, ColorType::RED, h.Cell(0, 0));
    EXPECT_EQ(h.Cell(1, 0)->PanelBrustingCount, 1);
    h.Step(70);
    EXPECT_EQ(big->Defence, 1);
    EXPECT_EQ(h.Cell(2, 0)->GetPanel(PanelType::Bottle_Cage), nullptr);
    EXPECT_EQ(h.Cell(3, 0)->GetPanel(PanelType::Bottle_Cage), nullptr);
    (void)small;
    EXPECT_EQ(ctx.ListBottlePanel.size(), 1u);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(h.Cell(x, 0)->PanelBrustingCount, 0) << x;
    // Two keys onto the last cage of defence 1: the second landing finds it gone; the keys left on the board
    // turn into plain pieces of their colours.
    m3::BottleCagePanel::KeyBrust(ctx, ColorType::RED, h.Cell(0, 0));
    m3::BottleCagePanel::KeyBrust(ctx, ColorType::BLUE, h.Cell(4, 0));
    EXPECT_EQ(h.Cell(1, 0)->PanelBrustingCount, 2);
    h.Step(70);
    EXPECT_EQ(h.Cell(1, 0)->GetPanel(PanelType::Bottle_Cage), nullptr);
    EXPECT_EQ(h.Cell(1, 0)->PanelBrustingCount, 0);
    EXPECT_TRUE(ctx.ListBottlePanel.empty());
    EXPECT_EQ(h.ItemAt(0, 0)->m_ItemType, ItemType::Normal);
    EXPECT_EQ(h.ItemAt(0, 0)->m_Color, ColorType::RED);
    EXPECT_EQ(h.ItemAt(4, 0)->m_ItemType, ItemType::Normal);
    EXPECT_EQ(h.ItemAt(4, 0)->m_Color, ColorType::BLUE);
    h.Step(70); // the flying keys are put away a second after landing
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::Key), 0);
    // Three cages are hit by the first key and one by the second; the third key lands on nothing
    // and makes no sound, hence 4.
    EXPECT_EQ(h.Sound().Count("bottle_destroy"), 4);
}

// The ring has to end as a line piece of its own colour both when a neighbour bursts and when it
// is hit directly. With a root cell the neighbour's piece is used up as well.
TEST(RingPanels, ARingDrawsInItsColourAndBecomesALinePiece)
{
    for (bool withRoot : {true, false})
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap("R\n.{Ring:0:1}\n"));
        auto* ring = h.Cell(0, 1)->GetPanel<m3::RingPanel>();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->m_Color, ColorType::RED);
        const Hit hit = HitOnce(*ring, withRoot ? h.Cell(0, 0) : nullptr);
        EXPECT_EQ(hit.calls, 1);
        EXPECT_TRUE(hit.isbrust);
        // The callback has already said true, but the ring stays on its cell until its effect is
        // over. Waiting on the panel, with 120 frames as the limit, avoids tying the test to the
        // exact length of the effect.
        ASSERT_TRUE(h.RunUntil([&] { return h.Cell(0, 1)->GetPanel(PanelType::Ring) == nullptr; }, 120));
        const m3::Item* line = h.ItemAt(0, 1);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->m_ItemType == ItemType::Line_X || line->m_ItemType == ItemType::Line_Y);
        EXPECT_EQ(line->m_Color, ColorType::RED);
        EXPECT_FALSE(h.Cell(0, 1)->IsItemBrusting);
        EXPECT_EQ(h.Sound().Count("tm"), 1);
        if (withRoot)
        {
            EXPECT_EQ(h.ItemAt(0, 0), nullptr); // its piece was drawn in
        }
    }
}

// The cake is four panels that share one state: each part points to part A, which holds the body,
// the last wear and the hit counter. Parts are gathered in the order A, B, C, D, so parts[0] is A
// and index i matches the expectation tables below.
TEST(CakePanels, PartsWearTwiceAndTheEighthHitExplodesTheCake)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(". . . .\n. .{Cake_A:0:3} .{Cake_B:0:3} .\n. .{Cake_C:0:3} .{Cake_D:0:3} .\n. . . .\n"));
    std::vector<m3::CakePanel*> parts;
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
        parts.push_back(h.Cell(x, y)->GetPanel<m3::CakePanel>());
    for (auto* p : parts)
    {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->CakePanel_A.Get(), parts[0]);
    }
    // The cake's body on part A draws all four quarters; the parts' own pictures stay hidden under it.
    eng::SkeletonRenderer* body = parts[0]->m_animation;
    ASSERT_NE(body, nullptr);
    for (auto* p : parts)
        EXPECT_FALSE(p->m_SpriteRender->visible);
    // Each quarter has two tracks, 2i for the first wear and 2i + 1 for the second, so a later
    // wear does not replace the pose of another quarter. The names do not follow the tracks in
    // order: the fourth part plays play08 first and play07 second.
    const std::pair<const char*, int> first[] = {{"play01", 0}, {"play03", 2}, {"play05", 4}, {"play08", 6}};
    const std::pair<const char*, int> second[] = {{"play02", 1}, {"play04", 3}, {"play06", 5}, {"play07", 7}};
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(HitOnce(*parts[i], nullptr).isbrust);
            const auto& expect = round == 0 ? first[i] : second[i];
            EXPECT_EQ(parts[0]->m_LastWear.animation, expect.first);
            EXPECT_EQ(parts[0]->m_LastWear.track, expect.second);
            EXPECT_EQ(body->State().CurrentAnimationName(expect.second), expect.first);
            // Defence goes 3, 2, -1: the second hit puts the part below zero rather than at 1.
            EXPECT_EQ(parts[i]->Defence, round == 0 ? 2 : -1);
        }
    EXPECT_EQ(parts[0]->CakeBrustCnt, 8);
    // Each wear holds its last key on its own track: every quarter shows its second wear.
    h.Step(30);
    // Read at 30 frames, half a second after the eighth hit: the parts leave after 0.8 s, or 48
    // frames, so the body is still there.
    const eng::Skeleton& skeleton = body->GetSkeleton();
    for (const char* quarter : {"a", "b", "c", "d"})
        EXPECT_EQ(skeleton.Slot(skeleton.FindSlot(quarter)).attachment, "worn2") << quarter;
    // The explosion: after 0.8 s the parts leave, then the whole board is hit ring by ring.
    EXPECT_TRUE(h.Match().SpecialEffect);
    h.Step(60);
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
    {
        EXPECT_FALSE(h.Cell(x, y)->IsCakeBoard);
        EXPECT_EQ(h.Cell(x, y)->TopPanel(), nullptr);
    }
    ASSERT_TRUE(h.RunUntil([&] { return !h.Match().SpecialEffect; }, 300));
    EXPECT_EQ(h.Sound().Count("bomb"), 1);
}

// Cells are numbered nine to a row, so 10 is (1, 1) and 19 lies right under it. The order of the
// list is checked too: shape 4, three wide and two high, runs row by row, while shape 5, two wide
// and three high, runs column by column. From 8, in the last column, a step right must not wrap to
// 9, the start of the next row.
TEST(SteleBoards, EachShapeCoversItsCellsFromTheOrigin)
{
    struct Case
    {
        int origin, shape;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {10, 1, {10, 11}},
        {10, 2, {10, 19}},
        {10, 3, {10, 11, 19, 20}},
        {10, 4, {10, 11, 12, 19, 20, 21}},
        {10, 5, {10, 19, 28, 11, 20, 29}},
        {8, 4, {8, 17}}, // the right column: the cells off the grid are skipped
        {10, 9, {10}},   // no such shape
    };
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".\n"));
    for (const Case& c : cases)
    {
        Panel* p = h.Match().GetBoard(c.origin)->GenPanel(PanelType::Stele, c.shape, c.origin, {});
        auto* stele = static_cast<m3::StelePanel*>(p);
        ASSERT_NE(stele, nullptr);
        std::vector<int> got;
        for (const Board* b : stele->m_ListSteleBoard)
            got.push_back(b->Index());
        EXPECT_EQ(got, c.cells) << c.origin << " " << c.shape;
    }
}

// One two by two stele lies over four cells, each under its own cover, and may leave only when all
// four covers are broken. Until then its cells return the same panel object, as the pointer
// compare on (1, 1) shows.
TEST(SteleBoards, AStelesCountsOnceItsLastCoverBreaks)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".{Stele:0:3}{Stele_Hide:0:1} .{Stele:0}{Stele_Hide:0:1}\n"
                          ".{Stele:0}{Stele_Hide:0:1} .{Stele:0}{Stele_Hide:0:1}\n"));
    auto* stele = h.Cell(0, 0)->GetPanel<m3::StelePanel>();
    ASSERT_NE(stele, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}})
    {
        h.Cell(x, y)->PanelBrust(nullptr);
        h.Step(20);
    }
    EXPECT_EQ(h.Cell(1, 1)->GetPanel<m3::StelePanel>(), stele); // three covers broken: still buried
    h.Cell(1, 1)->PanelBrust(nullptr);
    h.Step(20);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    {
        EXPECT_EQ(h.Cell(x, y)->GetPanel(PanelType::Stele), nullptr);
        EXPECT_FALSE(h.Cell(x, y)->IsSteleHide);
        EXPECT_EQ(h.Cell(x, y)->PanelBrustingCount, 0);
    }
}

// The angle follows the entry side: Left 0, Top 90, Right 180, Bottom 270, taken as negative for
// straights and plain corners. A corner that bends the other way is flipped by 180 about x, and
// the angle then counts as positive: Top to Left is -90, Top to Right is 180 with +90.
TEST(ConveyerBelts, TheLookOfEveryPairOfSides)
{
    using D = m3::ConveyerBeltDir;
    struct Case
    {
        D in, out;
        int sprite;
        eng::Vec3 rotation;
    };
    const Case cases[] = {
        {D::Left, D::Right, 0, {0, 0, 0}},       {D::Top, D::Bottom, 0, {0, 0, -90}},
        {D::Right, D::Left, 0, {0, 0, -180}},    {D::Bottom, D::Top, 0, {0, 0, -270}},
        {D::Top, D::Left, 1, {0, 0, -90}},       {D::Right, D::Top, 1, {0, 0, -180}},
        {D::Bottom, D::Right, 1, {0, 0, -270}},  {D::Left, D::Bottom, 1, {0, 0, 0}},
        {D::Left, D::Top, 1, {180, 0, 0}},       {D::Top, D::Right, 1, {180, 0, 90}},
        {D::Right, D::Bottom, 1, {180, 0, 180}}, {D::Bottom, D::Left, 1, {180, 0, 270}},
    };
    for (const Case& c : cases)
    {
        const auto look = m3::ConveyerBeltPanel::LookOf(c.in, c.out);
        EXPECT_EQ(look.sprite, c.sprite) << static_cast<int>(c.in) << static_cast<int>(c.out);
        EXPECT_FLOAT_EQ(look.rotation.x, c.rotation.x) << static_cast<int>(c.in) << static_cast<int>(c.out);
        EXPECT_FLOAT_EQ(look.rotation.z, c.rotation.z) << static_cast<int>(c.in) << static_cast<int>(c.out);
    }
}

// Builds the panel record of one belt cell, with the belt's settings as JSON text. The arguments
// are pasted in unescaped, so they must be plain names such as Start, Left or Right. type says
// where the cell stands in its chain; in and out are the sides a piece enters and leaves by.
m3::PanelData Belt(const char* type, const char* in, const char* out)
{
    return {PanelType::ConveyerBelt, 0, 0,
            std::string("{\"Type\":\"") + type + "\",\"Dir_In\":\"" + in + "\",\"Dir_Out\":\"" + out +
                "\",\"WaropIndex\":0}"};
}

// Pieces R G B become B R G. The last one comes back as a copy: the old object slides out past the
// end and is switched off, while a new one slides in at the start. That is why the test keeps
// oldBlue and compares pointers as well as colours.
TEST(ConveyerBelts, ALoopOfThreeCarriesItsPiecesOneCellAndCopiesTheLastToTheFirst)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("R G B\n");
    stage.panels[0].listinfo.push_back(Belt("Start", "Left", "Right"));
    stage.panels[1].listinfo.push_back(Belt("Mid", "Left", "Right"));
    stage.panels[2].listinfo.push_back(Belt("End", "Left", "Right"));
    ASSERT_TRUE(h.LoadStage(stage));
    auto& ctx = m3::PlayContext::For(h.Scene());
    ASSERT_EQ(ctx.ListConveyerBeltPanel.size(), 3u);
    h.ItemAt(0, 0)->m_Color = ColorType::RED;
    h.ItemAt(1, 0)->m_Color = ColorType::GREEN;
    h.ItemAt(2, 0)->m_Color = ColorType::BLUE;
    const m3::Item* oldBlue = h.ItemAt(2, 0);
    // Only the open ends sparkle; the running surface of a straight piece shows only while the belt moves.
    for (auto& ref : ctx.ListConveyerBeltPanel)
    {
        ASSERT_NE(ref->m_Particle, nullptr);
        EXPECT_EQ(ref->m_Particle->ActiveSelf(), ref->m_ConveyerBeltInfo.Type != m3::ConveyerBeltType::Mid);
        ASSERT_NE(ref->m_Mask, nullptr);
        EXPECT_EQ(ref->m_Mask->ActiveSelf(), ref->m_ConveyerBeltInfo.Type != m3::ConveyerBeltType::Mid);
        ASSERT_NE(ref->m_moveAnimator, nullptr);
        EXPECT_EQ(ref->m_moveAnimator, ref->m_moveAnimator1);
        EXPECT_FALSE(ref->m_moveAnimator->GetObject().ActiveSelf());
    }
    // All three cells are prepared before the first one moves, in two separate passes, and each
    // move reports back once: done reaches 3 when the last piece has arrived.
    for (auto& ref : ctx.ListConveyerBeltPanel)
        ref->ConveyerBeltInItSetting();
    int done = 0;
    for (auto& ref : ctx.ListConveyerBeltPanel)
        ref->ConveyerBeltMove([&done] { ++done; });
    h.Step(20);
    // Twenty frames are a third of a second: the move must still be under way, or the check of the
    // running surfaces would prove nothing.
    EXPECT_LT(done, 3);
    for (auto& ref : ctx.ListConveyerBeltPanel)
        EXPECT_TRUE(ref->m_moveAnimator->IsPlaying() && ref->m_moveAnimator->GetObject().ActiveInHierarchy());
    ASSERT_TRUE(h.RunUntil([&] { return done == 3; }, 60));
    for (auto& ref : ctx.ListConveyerBeltPanel)
    {
        ref->ConveyerBeltStop();
        EXPECT_FALSE(ref->m_moveAnimator->GetObject().ActiveSelf());
    }
    EXPECT_EQ(h.ItemAt(0, 0)->m_Color, ColorType::BLUE);
    EXPECT_EQ(h.ItemAt(1, 0)->m_Color, ColorType::RED);
    EXPECT_EQ(h.ItemAt(2, 0)->m_Color, ColorType::GREEN);
    EXPECT_NE(h.ItemAt(0, 0), oldBlue);
    EXPECT_FALSE(oldBlue->GetObject().ActiveSelf()); // slid out and put away
    for (int x = 0; x < 3; ++x)
        EXPECT_TRUE(h.Cell(x, 0)->IsMatchingCheck) << x;
}

// The belt's look on the board: the still picture and the running surface of the piece's shape, both turned the
// same way, and only that surface running while the belt moves.
TEST(ConveyerBelts, ACellShowsTheSurfaceOfItsShapeTurnedWithIt)
{
    struct Case
    {
        const char* in;
        const char* out;
        bool corner;
        eng::Vec3 rotation;
    };
    const Case cases[] = {
        {"Left", "Right", false, {0, 0, 0}},
        {"Top", "Bottom", false, {0, 0, -90}},
        {"Top", "Left", true, {0, 0, -90}}, // in is the side after out: the corner as drawn, turned
        {"Bottom", "Right", true, {0, 0, -270}},
        {"Left", "Top", true, {180, 0, 0}}, // the other way round: the corner flipped over
        {"Bottom", "Left", true, {180, 0, 270}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
        test::PlayHarness h;
        m3::Stage stage = test::StageFromMap("R G B\nG B R\nB R G\n");
        // Stage panels are stored nine to a row even when the map is narrower, so (1, 1) is 1 + 9
        // * 1 = 10.
        stage.panels[10].listinfo.push_back(Belt("Mid", c.in, c.out)); // the middle cell (1, 1)
        ASSERT_TRUE(h.LoadStage(stage));
        m3::ConveyerBeltPanel* belt = h.Cell(1, 1)->GetConveyerBeltPanel();
        ASSERT_NE(belt, nullptr);
        ASSERT_EQ(belt->List_Sprite.size(), 2u);
        ASSERT_NE(belt->m_SpriteRender, nullptr);
        ASSERT_NE(belt->m_moveAnimator1, nullptr);
        ASSERT_NE(belt->m_moveAnimator2, nullptr);
        EXPECT_EQ(belt->m_SpriteRender->sprite, belt->List_Sprite[c.corner ? 1 : 0]);
        eng::FrameAnimator* running = c.corner ? belt->m_moveAnimator2 : belt->m_moveAnimator1;
        eng::FrameAnimator* other = c.corner ? belt->m_moveAnimator1 : belt->m_moveAnimator2;
        EXPECT_EQ(belt->m_moveAnimator, running);
        for (const eng::Object* o : {&belt->m_SpriteRender->GetObject(), &running->GetObject()})
        {
            EXPECT_NEAR(o->LocalEuler().x, c.rotation.x, 1e-3f) << o->Name();
            EXPECT_NEAR(o->LocalEuler().y, c.rotation.y, 1e-3f) << o->Name();
            EXPECT_NEAR(o->LocalEuler().z, c.rotation.z, 1e-3f) << o->Name();
        }
        belt->ConveyerBeltInItSetting();
        h.Step(2);
        EXPECT_TRUE(running->GetObject().ActiveInHierarchy() && running->IsPlaying());
        EXPECT_FALSE(other->GetObject().ActiveInHierarchy());
        belt->ConveyerBeltStop();
    }
}

// Draws the play scene once and keeps what the renderer saw.
struct BeltFrame
{
    eng::NullRenderer renderer;
    eng::DrawList list;

    void Draw(eng::Scene& scene)
    {
        list.Clear();
        // Texture requests go to this same renderer, which lets Parts turn the texture of a
        // recorded draw back into a sprite name.
        eng::DrawContext ctx{list,
                             [this](std::string_view n, int w, int hgt) { return renderer.LoadTexture(n, w, hgt); }};
        scene.Draw(ctx);
        renderer.Draw(list, eng::Camera2D(), eng::Camera2D());
    }
    // The visible parts of the draws of one sprite.
    [[nodiscard]] std::vector<eng::Rect> Parts(const std::string& sprite) const
    {
        // A flat list over the whole frame: pieces sharing the sprite are not told apart, and one
        // draw can give several rectangles where a mask cuts it. It is empty when nothing of the
        // sprite shows.
        std::vector<eng::Rect> out;
        for (const eng::RecordedDraw& d : renderer.LastFrame())
            if (renderer.SpriteName(d.texture) == sprite)
                for (const eng::Rect& r : renderer.VisibleParts(d))
                    out.push_back(r);
        return out;
    }
};

// x and y are the lowest corner of the rectangle. A point on the edge counts as outside, and depth
// is ignored.
bool Inside(const eng::Rect& r, eng::Vec3 p) { return p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h; }

// True when the rectangles share more than eps in both directions. Neighbours that only touch do
// not count: with spans 0 to 0.72 and 0.72 to 1.44 and eps 0.001, the test 0.721 < 0.72 fails.
bool Overlap(const eng::Rect& a, const eng::Rect& b, float eps)
{
    return a.x + eps < b.x + b.w && b.x + eps < a.x + a.w && a.y + eps < b.y + b.h && b.y + eps < a.y + a.h;
}

// Takes the first SpriteRenderer found under the piece's object, and gives an empty name when
// there is none. That name is what BeltFrame::Parts expects.
std::string PieceSprite(const m3::Item& piece)
{
    const auto* r = piece.GetObject().GetInChildren<eng::SpriteRenderer>();
    return r ? r->sprite : std::string();
}

// A chain of two cells, Start then End, along one axis: each open end masks the cell outside it. The mask lies
// in depth between the pieces sliding through that end and the pieces resting on that cell, so a piece sliding
// in or out is hidden over the outside cell while the piece standing there still shows.
TEST(ConveyerBelts, EachOpenEndMasksTheCellOutsideBetweenSlidingAndRestingPieces)
{
    // One open end and its depths, counted from the belt cell's own depth; larger z lies farther
    // back. The values go with the side, not with Start or End: left and top use 0.03 for the mask
    // and 0.06 for the piece, right and bottom 0.08 and 0.11. Either way the mask is 0.03 in front
    // of the sliding piece.
    struct End
    {
        int x, y;     // the belt cell
        int ox, oy;   // the cell outside its open end
        float maskZ;  // the mask quad's depth behind the cell
        float slideZ; // the depth of a piece sliding through that end
        float turn;   // the particle's turn about the view axis
    };
    struct Case
    {
        const char* in;
        const char* out;
        End start, end;
    };
    // The Start is open on its Dir_In side, the End on its Dir_Out side; rows grow downward.
    const Case cases[] = {
        {"Left", "Right", {1, 1, 0, 1, 0.03f, 0.06f, 0.0f}, {2, 1, 3, 1, 0.08f, 0.11f, 180.0f}},
        {"Right", "Left", {2, 1, 3, 1, 0.08f, 0.11f, 180.0f}, {1, 1, 0, 1, 0.03f, 0.06f, 0.0f}},
        {"Top", "Bottom", {1, 1, 1, 0, 0.03f, 0.06f, 270.0f}, {1, 2, 1, 3, 0.08f, 0.11f, 90.0f}},
        {"Bottom", "Top", {1, 2, 1, 3, 0.08f, 0.11f, 90.0f}, {1, 1, 1, 0, 0.03f, 0.06f, 270.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
        test::PlayHarness h;
        m3::Stage stage = test::StageFromMap("* * * *\n* * * *\n* * * *\n* * * *\n");
        stage.panels[static_cast<std::size_t>(c.start.x + 9 * c.start.y)].listinfo.push_back(
            Belt("Start", c.in, c.out));
        stage.panels[static_cast<std::size_t>(c.end.x + 9 * c.end.y)].listinfo.push_back(Belt("End", c.in, c.out));
        ASSERT_TRUE(h.LoadStage(stage));
        // The End's piece is the only purple one, the pieces outside the ends are orange: their draws are told
        // apart by their sprites.
        h.ItemAt(c.end.x, c.end.y)->SetColor(ColorType::PURPLE);
        h.ItemAt(c.start.ox, c.start.oy)->SetColor(ColorType::ORANGE);
        h.ItemAt(c.end.ox, c.end.oy)->SetColor(ColorType::ORANGE);

        struct Open
        {
            const End& e;
            m3::ConveyerBeltPanel* belt;
            eng::Rect rect;
            float z;
        };
        std::vector<Open> ends;
        for (const End* e : {&c.start, &c.end})
        {
            const Board* cell = h.Cell(e->x, e->y);
            m3::ConveyerBeltPanel* belt = cell->GetConveyerBeltPanel();
            ASSERT_NE(belt, nullptr);
            ASSERT_NE(belt->m_Mask, nullptr);
            ASSERT_TRUE(belt->m_Mask->ActiveSelf());
            const auto* mask = belt->m_Mask->Get<eng::WorldMask>();
            ASSERT_NE(mask, nullptr);
            const eng::DrawMask m = mask->SpaceMask();
            // The quad is the outside cell's square.
            const eng::Vec3 outside = h.Cell(e->ox, e->oy)->GetBoardPos();
            EXPECT_NEAR(m.rect.x + m.rect.w * 0.5f, outside.x, 1e-4f);
            EXPECT_NEAR(m.rect.y + m.rect.h * 0.5f, outside.y, 1e-4f);
            EXPECT_NEAR(m.rect.w, 0.72f, 1e-4f);
            EXPECT_NEAR(m.rect.h, 0.72f, 1e-4f);
            const eng::Vec3 home = cell->GetBoardPos();
            EXPECT_NEAR(m.z, home.z + e->maskZ, 1e-4f);
            // The particle sits on the cell's edge towards the outside cell, turned to face out.
            ASSERT_NE(belt->m_Particle, nullptr);
            EXPECT_TRUE(belt->m_Particle->ActiveSelf());
            const eng::Vec3 spark = belt->m_Particle->WorldPosition();
            EXPECT_NEAR(spark.x, (home.x + outside.x) * 0.5f, 1e-4f);
            EXPECT_NEAR(spark.y, (home.y + outside.y) * 0.5f, 1e-4f);
            EXPECT_NEAR(spark.z, home.z + 0.2f, 1e-4f);
            EXPECT_NEAR(belt->m_Particle->LocalEuler().z, e->turn, 1e-3f);
            ends.push_back({*e, belt, m.rect, m.z});
        }
        const std::string purple = PieceSprite(*h.ItemAt(c.end.x, c.end.y));
        const std::string orange = PieceSprite(*h.ItemAt(c.start.ox, c.start.oy));
        ASSERT_FALSE(purple.empty());
        ASSERT_NE(purple, orange);
        // Taken before the belts are prepared: later the End cell holds another piece, and this
        // pointer is what follows the old one out.
        m3::Item* outgoing = h.ItemAt(c.end.x, c.end.y);

        for (const Open& o : ends)
            o.belt->ConveyerBeltInItSetting();
        int done = 0;
        for (const Open& o : ends)
            o.belt->ConveyerBeltMove([&done] { ++done; });
        m3::Item* incoming = h.ItemAt(c.start.x, c.start.y); // the End's piece copied onto the Start
        ASSERT_NE(incoming, nullptr);
        BeltFrame f; // one renderer for the case: the sprites keep the textures it loaded
        // 0.1 s in, the copy is still mostly over the cell outside the Start; 0.5 s in, the End's old piece is
        // mostly over the cell outside the End.
        for (int frame : {6, 30})
        {
            SCOPED_TRACE("frame " + std::to_string(frame));
            h.Step(frame == 6 ? 6 : 24);
            const Open& o = frame == 6 ? ends[0] : ends[1];
            const m3::Item* sliding = frame == 6 ? incoming : outgoing;
            const eng::Vec3 at = sliding->GetObject().WorldPosition();
            EXPECT_TRUE(Inside(o.rect, at));
            EXPECT_NEAR(at.z, h.Cell(o.e.x, o.e.y)->GetBoardPos().z + o.e.slideZ, 1e-4f);
            const m3::Item* resting = h.ItemAt(o.e.ox, o.e.oy);
            ASSERT_NE(resting, nullptr);
            EXPECT_GT(at.z, o.z);                                   // the sliding piece lies behind the mask
            EXPECT_LT(resting->GetObject().WorldPosition().z, o.z); // the resting one in front of it

            f.Draw(h.Scene());
            // The copy and the old piece are both purple, so one search finds both, and neither
            // may show over either outside cell at either moment.
            const std::vector<eng::Rect> slid = f.Parts(purple);
            for (const Open& end : ends)
                for (const eng::Rect& r : slid)
                    EXPECT_FALSE(Overlap(r, end.rect, 1e-3f))
                        << "purple shows outside the belt at " << r.x << "," << r.y;
            // The masks must not hide too much either: some visible part of an orange sprite has
            // to cover the centre of the resting piece. Both outside pieces share that sprite, so
            // the parts are searched for one at the right place.
            bool standing = false;
            for (const eng::Rect& r : f.Parts(orange))
                standing = standing || Inside(r, resting->GetObject().WorldPosition());
            EXPECT_TRUE(standing) << "the piece outside the open end is hidden";
        }
        ASSERT_TRUE(h.RunUntil([&] { return done == 2; }, 60));
    }
}

// A record that cannot be parsed must neither stop the stage from loading nor stall the belts. The
// panel still exists, and ConveyerBeltMove reports back at once: done is 1 without a single frame
// stepped. Code that counts callbacks, as the tests above do, would otherwise wait for this cell
// in vain.
TEST(ConveyerBelts, AnUnreadableRecordIsALoneHarmlessCell)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("R G\n");
    stage.panels[1].listinfo.push_back({PanelType::ConveyerBelt, 0, 0, std::string("{not json")});
    ASSERT_TRUE(h.LoadStage(stage));
    auto* belt = h.Cell(1, 0)->GetConveyerBeltPanel();
    ASSERT_NE(belt, nullptr);
    belt->ConveyerBeltInItSetting();
    int done = 0;
    belt->ConveyerBeltMove([&done] { ++done; });
    EXPECT_EQ(done, 1);
}

} // namespace
