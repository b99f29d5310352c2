/*
 * Checks how a cell merges the permission flags of its stacked layers, where the layers lie in
 * depth, and how single panel kinds answer hits, shake and play effects. A test loads a tiny text
 * map into its own PlayHarness, reaches a cell through it, and may lay further panels with
 * GenPanel. In the flag table, SetFlags writes a string of digits onto a panel and Answers reads
 * the cell's queries back as another string, so one comparison covers a whole row. Animated
 * behaviour moves on only when the harness is stepped, so checks made straight after a call see
 * its immediate effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/FrameAnimator.h"
#include "obstacles/FoodArvPanel.h"
#include "obstacles/MagicColorPanel.h"
#include "obstacles/Panel.h"
#include "obstacles/PanelManager.h"
#include "obstacles/WarpPanel.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::Panel;
using m3::PanelType;

// The flags of one layer, in the order ItemExist ItemDrop ItemMatch ItemSwitch ItemBrust PanelBrust PanelDestroy
// ArountBrust TogetherMission; "1" allows, "0" forbids.
void SetFlags(Panel& p, const std::string& f)
{
    // The position in this array is the position in the string, so the two orders must change
    // together. The string needs nine characters, because the loop indexes it without looking at
    // its length; any character other than '1' forbids.
    bool* flags[] = {&p.ItemExist,  &p.ItemDrop,     &p.ItemMatch,   &p.ItemSwitch,     &p.ItemBrust,
                     &p.PanelBrust, &p.PanelDestroy, &p.ArountBrust, &p.TogetherMission};
    for (std::size_t i = 0; i < 9; ++i)
        *flags[i] = f[i] == '1';
}

// The cell's answers, in the order of the query table: every-layer queries, some-layer queries, top-layer queries.
std::string Answers(const Board& b)
{
    // Digits 1 to 7 need every layer's consent, 8 to 10 need one layer, 11 and 12 again judge the
    // whole stack, and the last two ask the top layer. Reordering this list shifts every expected
    // string in the table below.
    const bool a[] = {b.IsPanelItemExist(),       b.IsPanelItemDrop(), b.IsPanelItemMatch(), b.IsPanelItemSwitch(),
                      b.IsPanelItemBrust(),       b.IsPanelBrust(),    b.IsPanelDestory(),   b.IsPanelArountBrust(),
                      b.IsPanelTogetherMission(), b.IsPanelCage(),     b.IsPanelFixed(),     b.IsPanelNeverMission(),
                      b.IsPanelBrustDestroy(),    b.IsNowPanelBrust()};
    std::string s;
    for (bool v : a)
        s += v ? '1' : '0';
    return s;
}

// Worked row, the floor under a cage: 111110100 below 101001111. The first seven digits are ANDed
// to 1010001, so the floor's missing PanelBrust clears the sixth. ArountBrust and TogetherMission
// are ORed and come from the cage, giving 11. The last two digits are still 11, because they look
// at the cage alone.
TEST(PanelPermissions, TheCellCombinesItsLayersFlags)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> layers; // bottom first
        std::string expected;            // see Answers
    };
    // With no layers the first seven digits are 1, since nothing objects, while the others are 0,
    // since no layer exists to grant them.
    const Case cases[] = {
        //                                                  every....  some top
        {"no layers", {}, "11111110000000"},
        {"an open floor", {"111111111"}, "11111111100011"},
        {"a cage", {"101001111"}, "10100111110011"},
        {"a wall", {"000000000"}, "00000000001100"},
        {"a removable block", {"000001111"}, "00000111100011"},
        {"a layer that forbids swapping only", {"111011111"}, "11101111100011"},
        {"a floor under a cage: the top decides the hit", {"111110100", "101001111"}, "10100011110011"},
        {"a shield on top that takes no hit", {"111111111", "111110011"}, "11111001100000"},
        {"a kept layer that serves no goal", {"111111000"}, "11111100000101"},
    };
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".\n"));
    Board& cell = *h.Cell(0, 0);
    for (const Case& c : cases)
    {
        // Loading the map again empties the cell, so one row's layers don't leak into the next.
        ASSERT_TRUE(h.LoadMap(".\n"));
        for (const std::string& flags : c.layers)
        {
            // The kind laid here has no bearing on the result: SetFlags overwrites all nine
            // permissions straight afterwards. What counts is the order of the calls, as the last
            // panel laid becomes the top.
            Panel* p = cell.GenPanel(PanelType::Wafer_floor, 1, 0, {});
            ASSERT_NE(p, nullptr);
            SetFlags(*p, flags);
        }
        EXPECT_EQ(Answers(cell), c.expected) << c.name;
    }
}

// A piece's own permission and its layers' permissions are both required. The caged and the plain
// piece are ordinary coloured ones, so the differences between their answers come from the cage.
TEST(PanelPermissions, ACellsPieceMayOnlyDoWhatItAndEveryLayerAllow)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R{Ice_Cage} G . R{Bread_Block}\n"));
    const Board& caged = *h.Cell(0, 0);
    const Board& plain = *h.Cell(1, 0);
    EXPECT_FALSE(caged.IsNowItemSwitch()); // the piece may swap, its cage may not
    EXPECT_TRUE(caged.IsNowItemMatch());
    EXPECT_FALSE(caged.IsNowItemDrop());
    EXPECT_FALSE(caged.IsNowItemBrust());
    EXPECT_TRUE(caged.IsPanelCage());
    EXPECT_TRUE(plain.IsNowItemSwitch());
    EXPECT_TRUE(plain.IsNowItemDrop());
    EXPECT_TRUE(plain.IsNowItemBrust());
    EXPECT_TRUE(h.Cell(2, 0)->IsNowItemEmpty());
    // A cell without a piece can still satisfy IsCondItemDrop: it tells whether the layers let a
    // piece through, not whether one is there to fall.
    EXPECT_TRUE(h.Cell(2, 0)->IsCondItemDrop());
    // A block forbids a piece: the stage's piece there is not made.
    EXPECT_EQ(h.ItemAt(3, 0), nullptr);
    // Having no piece is not enough to count as empty. The block refuses pieces, so this cell must
    // not be offered as a place to fill, unlike the open one at (2, 0).
    EXPECT_FALSE(h.Cell(3, 0)->IsNowItemEmpty());
    EXPECT_FALSE(h.Cell(3, 0)->IsCondItemDrop());
    EXPECT_TRUE(h.Cell(3, 0)->IsNowPanelBrustDestroy());
}

// Larger z is further back and the piece sits at 0, so Jam at 0.79 is drawn behind it and Ice_Cage
// at -0.61 in front. The table checks the static lookup; the map below checks that real panel
// objects are placed at those depths.
TEST(PanelDepth, LayersUnderThePieceLieBehindItAndTheOthersInFront)
{
    struct Case
    {
        PanelType type;
        float depth;
    };
    const Case cases[] = {
        {PanelType::Default_Full, 1.00f},          {PanelType::Wafer_floor, 0.80f}, {PanelType::Jam, 0.79f},
        {PanelType::Bread_Block, 0.20f},           {PanelType::Fixed_Block, 0.19f}, {PanelType::Ice_Cage, -0.61f},
        {PanelType::Creator_Key_TimeBomb, -0.78f}, {PanelType::Warp_In, -0.80f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Board::PanelDepth(c.type), c.depth, 1e-6f) << m3::PanelTypeName(c.type);

    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R{Jam}{Ice_Cage}\n"));
    const Board& cell = *h.Cell(0, 0);
    // The count is two, not three: the board tile is held in m_defaultPanel and is not part of the
    // layer list. The list keeps the map's order, bottom first, which is why the cage is the top
    // panel.
    ASSERT_EQ(cell.Panels().size(), 2u);
    EXPECT_NEAR(cell.Panels()[0]->GetObject().WorldPosition().z, 0.79f, 1e-5f);
    EXPECT_NEAR(cell.Panels()[1]->GetObject().WorldPosition().z, -0.61f, 1e-5f);
    EXPECT_EQ(cell.TopPanel()->m_PanelType, PanelType::Ice_Cage);
    EXPECT_EQ(cell.GetPanel(PanelType::Jam), cell.Panels()[0]);
    EXPECT_EQ(cell.GetPanel(PanelType::Ring), nullptr);
    ASSERT_TRUE(cell.m_defaultPanel);
    EXPECT_NEAR(cell.m_defaultPanel->GetObject().WorldPosition().z, 1.0f, 1e-5f);
    EXPECT_NEAR(h.ItemAt(0, 0)->GetObject().WorldPosition().z, 0.0f, 1e-6f);
}

TEST(PassivePanels, AHitReportsItsFixedAnswerOnceAndRemovesNothing)
{
    struct Case
    {
        PanelType type;
        bool isbrust;
    };
    const Case cases[] = {
        {PanelType::Default_Empty, false}, {PanelType::Fixed_Block, false},      {PanelType::Creator_Empty, false},
        {PanelType::Creator_Food, false},  {PanelType::IceCream_Creator, false}, {PanelType::MagicColor, false},
        {PanelType::Warp_In, true},        {PanelType::Warp_Out, true},          {PanelType::FoodArrive, false}};
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".\n"));
    for (const Case& c : cases)
    {
        ASSERT_TRUE(h.LoadMap(".\n"));
        Panel* p = h.Cell(0, 0)->GenPanel(c.type, 1, 0, {});
        ASSERT_NE(p, nullptr) << m3::PanelTypeName(c.type);
        int calls = 0;
        // Starts as the opposite of the expected answer, so a callback that never runs cannot pass
        // by luck.
        bool answer = !c.isbrust;
        // The callback captures locals by reference and its count is read right after the call, so
        // these kinds have to answer before Brust returns.
        p->Brust(nullptr,
                 [&](bool isbrust, Panel* panel)
                 {
                     ++calls;
                     answer = isbrust;
                     EXPECT_EQ(panel, p);
                 });
        EXPECT_EQ(calls, 1) << m3::PanelTypeName(c.type);
        EXPECT_EQ(answer, c.isbrust) << m3::PanelTypeName(c.type);
        // The panel was laid with a defence of 1; a hit must neither lower it nor switch the
        // object off, even for the warps, which answer true.
        EXPECT_EQ(p->Defence, 1) << m3::PanelTypeName(c.type);
        EXPECT_TRUE(p->GetObject().ActiveSelf()) << m3::PanelTypeName(c.type);
    }
}

// The picture depends on whether x + y is even or odd: (0, 0) and (1, 1) share one, (1, 0), (0, 1)
// and (2, 1) share the other.
TEST(PassivePanels, BoardTilesWithoutADefenceDrawACheckerboard)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(". . .\n. . .\n"));
    auto spriteOf = [&](int x, int y) { return h.Cell(x, y)->m_defaultPanel->m_SpriteRender->sprite; };
    EXPECT_EQ(spriteOf(0, 0), spriteOf(1, 1));
    EXPECT_EQ(spriteOf(1, 0), spriteOf(0, 1));
    EXPECT_NE(spriteOf(0, 0), spriteOf(1, 0));
    EXPECT_EQ(spriteOf(2, 1), spriteOf(1, 0));
}

TEST(PanelFramework, SpritesFollowTheDefenceWithinTheList)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".{Bread_Block:0:3}\n"));
    Panel* bread = h.Cell(0, 0)->TopPanel();
    ASSERT_NE(bread, nullptr);
    // The list counts from zero and the defence from one, so a defence of 3 shows entry 2.
    EXPECT_EQ(bread->m_SpriteRender->sprite, bread->List_Sprite[2]);
    bread->SetSprite(0); // outside 1..count: the last picture stays
    bread->SetSprite(99);
    EXPECT_EQ(bread->m_SpriteRender->sprite, bread->List_Sprite[2]);
}

// bShaking guards the routine: while it is set, another Shake adds no tween. The flag has to clear
// when the shake ends, or the panel would never shake again.
TEST(PanelFramework, TwoShakesInOneFrameRunOnce)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".{Bread_Block:0:2}\n"));
    Panel* bread = h.Cell(0, 0)->TopPanel();
    bread->Shake(0.05f, 0.1f, 1);
    EXPECT_TRUE(bread->bShaking);
    // Counted after the first shake has added its tweens, so an equal count later shows that the
    // second call added none.
    const std::size_t tweens = h.Scene().Tweens().Count();
    bread->Shake(0.05f, 0.1f, 1);
    EXPECT_EQ(h.Scene().Tweens().Count(), tweens);
    h.Step(10);
    EXPECT_FALSE(bread->bShaking);
}

// Walks the whole name table, so a panel type added there without a template fails here by name.
// The lookup function and the public dictionary must also hand out the same object.
TEST(PanelFramework, TheTemplateTableAnswersForEveryTypeTheStagesUse)
{
    test::PlayHarness h;
    m3::PanelManager& pm = *h.Play().panels;
    for (const auto& [type, name] : m3::kPanelTypeNames)
    {
        if (type == PanelType::JewelTree_B || type == PanelType::JewelTree_C || type == PanelType::JewelTree_D)
        {
            EXPECT_EQ(pm.GetPanelInfo(type), nullptr) << name; // they share the origin's panel
            continue;
        }
        const Panel* info = pm.GetPanelInfo(type);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(pm.Dic_PanelInfo.at(type), info) << name;
    }
    // The passive blockers keep pieces out for good; cages hold the piece without letting it go.
    EXPECT_FALSE(pm.GetPanelInfo(PanelType::Fixed_Block)->ItemExist);
    EXPECT_FALSE(pm.GetPanelInfo(PanelType::Fixed_Block)->PanelDestroy);
    EXPECT_TRUE(pm.GetPanelInfo(PanelType::Ice_Cage)->ItemExist);
    EXPECT_FALSE(pm.GetPanelInfo(PanelType::Ice_Cage)->ItemDrop);
    EXPECT_FALSE(pm.GetPanelInfo(PanelType::Bottle_Cage)->PanelBrust);
    EXPECT_FALSE(pm.GetPanelInfo(PanelType::Jam)->PanelBrust);
}

} // namespace

// The passive kinds' own effects: the magic-colour tile restarts its shine, a warp sparkles unless it already does,
// and the food exit plays its frames once and clears them at the end.
TEST(PassivePanels, ShineSparkleAndTheFoodExitsFramesPlayAsTheirKindsDo)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(".\n"));
    m3::Board& cell = *h.Cell(0, 0);

    // The cast is unchecked, so the type passed to GenPanel must be one that builds this class.
    // The same holds for the warp and the food exit, which are stacked in this same cell.
    auto* magic = static_cast<m3::MagicColorPanel*>(cell.GenPanel(PanelType::MagicColor, 1, 0, {}));
    ASSERT_NE(magic, nullptr);
    ASSERT_NE(magic->Shine, nullptr);
    EXPECT_FALSE(magic->Shine->System().IsPlaying());
    magic->PlayEffect();
    h.Step(10);
    ASSERT_TRUE(magic->Shine->System().IsPlaying());
    // The count after ten steps is an upper bound: a restart that failed to clear the old
    // particles could only add to it.
    const int before = magic->Shine->System().ParticleCount();
    magic->PlayEffect(); // again while it plays: cleared and started afresh
    EXPECT_TRUE(magic->Shine->System().IsPlaying());
    EXPECT_LE(magic->Shine->System().ParticleCount(), before);

    auto* warp = static_cast<m3::WarpPanel*>(cell.GenPanel(PanelType::Warp_In, 1, 0, {}));
    ASSERT_NE(warp, nullptr);
    ASSERT_NE(warp->Particle, nullptr);
    ASSERT_NE(warp->m_mask, nullptr);
    warp->PlayEffect();
    h.Step(5);
    const int sparks = warp->Particle->System().ParticleCount();
    EXPECT_GT(sparks, 0);
    warp->PlayEffect(); // already playing: left alone
    // No step lies between the two readings, so a restart that cleared the particles would show up
    // as a different count.
    EXPECT_EQ(warp->Particle->System().ParticleCount(), sparks);

    auto* exit = static_cast<m3::FoodArvPanel*>(cell.GenPanel(PanelType::FoodArrive, 1, 0, {}));
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(exit->m_SpriteAnim, nullptr);
    // The animator draws through the sprite renderer on its own object; an empty sprite name there
    // means that nothing is shown.
    auto* frames = exit->m_SpriteAnim->GetObject().Get<eng::SpriteRenderer>();
    ASSERT_NE(frames, nullptr);
    EXPECT_FALSE(exit->m_SpriteAnim->IsPlaying());
    EXPECT_TRUE(frames->sprite.empty()); // stopped when laid
    exit->PlaySpriteAni(0.2f);
    EXPECT_TRUE(exit->m_SpriteAnim->IsPlaying());
    // The first frame must appear within the call itself, before any step is run.
    EXPECT_EQ(frames->sprite, exit->m_SpriteAnim->frames.front());
    h.Step(60); // six frames at 20 a second: done well within a second
    EXPECT_FALSE(exit->m_SpriteAnim->IsPlaying());
    EXPECT_TRUE(frames->sprite.empty());
}
