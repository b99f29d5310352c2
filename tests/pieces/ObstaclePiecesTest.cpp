/*
 * Plays through the special pieces on small boards: time bombs, food at an exit, the live counts
 * per kind, burst sounds, and the JellyMon that is fed, selected and thrown. A test loads a map,
 * takes pieces from its cells, triggers one action and steps frames until the effect shows. The
 * recorded sound clips are cleared just before the part under test, so each expected count starts
 * from zero. Pieces come from a pool, so a pointer taken before a removal may later stand for a
 * different piece.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MatchingStep.h"
#include "board/PlayContext.h"
#include "engine/scene/SpriteRenderer.h"
#include "obstacles/Panel.h"
#include "pieces/FoodItem.h"
#include "pieces/Item.h"
#include "pieces/JellyMon.h"
#include "pieces/TimeBombItem.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::ColorType;
using m3::Item;
using m3::ItemType;
using m3::LiveKind;

TEST(TimeBomb, TheCountFallsPerSpentMoveTicksAtFourAndFiveAndPulsesFromThree)
{
    struct Row
    {
        int shown;
        // A running total, since the clips are not cleared between rows.
        int ticksSoFar; // "timebomb_ticking" played up to here
        bool pulsing;   // after the warning has run its course
    };
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap(". .\n");
    stage.TimeBomb_FirstCount = 15;
    ASSERT_TRUE(h.LoadStage(stage));
    m3::TimeBombItem* bomb =
        static_cast<m3::TimeBombItem*>(h.Cell(0, 0)->GenItem(ItemType::TimeBomb, ColorType::RED, false, false, false));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->m_Text, "15");
    EXPECT_FALSE(bomb->IsPulsing());
    auto& ctx = m3::PlayContext::For(h.Scene());
    h.Sound().clips.clear();
    // The total climbs at 5, 4 and 3 and then stays at 3 down to zero. The lasting pulse starts at
    // 3, so that row has both a tick and a pulse.
    const Row rows[] = {{14, 0, false}, {13, 0, false}, {12, 0, false}, {11, 0, false}, {10, 0, false},
                        {9, 0, false},  {8, 0, false},  {7, 0, false},  {6, 0, false},  {5, 1, false},
                        {4, 2, false},  {3, 3, true},   {2, 3, true},   {1, 3, true},   {0, 3, true}};
    for (const Row& r : rows)
    {
        ctx.SwitchingApply(); // one spent move
        // At 60 frames a second the warning takes about 36 frames. Checking earlier could mistake
        // it for the lasting pulse, which would make the rows for 5 and 4 fail.
        h.Step(60);           // the warning pulse (two 0.3 s halves) has ended
        EXPECT_EQ(bomb->TimeBombCnt(), r.shown);
        EXPECT_EQ(bomb->m_Text, std::to_string(r.shown));
        EXPECT_EQ(h.Sound().Count("timebomb_ticking"), r.ticksSoFar) << r.shown;
        EXPECT_EQ(bomb->IsPulsing(), r.pulsing) << r.shown;
    }
    // A continue that raises the count above 3 stops the pulse, and the picture is back at its size.
    bomb->TimeBombCnt(5);
    EXPECT_FALSE(bomb->IsPulsing());
    EXPECT_FLOAT_EQ(bomb->m_SpriteRender->GetObject().LocalScale().x, 1.0f);
}

TEST(TimeBomb, ABombMadeAtThreeOrLessPulsesSilentlyAndACopyKeepsItsCount)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap(". .\n");
    // Below the pulse limit from the start, so the bomb has to pulse without any count-down having
    // led there.
    stage.TimeBomb_FirstCount = 2;
    ASSERT_TRUE(h.LoadStage(stage));
    h.Sound().clips.clear();
    auto* bomb =
        static_cast<m3::TimeBombItem*>(h.Cell(0, 0)->GenItem(ItemType::TimeBomb, ColorType::RED, false, false, false));
    EXPECT_TRUE(bomb->IsPulsing());
    EXPECT_EQ(h.Sound().Count("timebomb_ticking"), 0);
    bomb->TimeBombCnt(7);
    auto* moved =
        static_cast<m3::TimeBombItem*>(h.Cell(1, 0)->GenItem(ItemType::TimeBomb, ColorType::BLUE, false, false, false));
    // Cleared again so that the total below covers only the copies and the original's count-down.
    h.Sound().clips.clear();
    moved->Copy(bomb); // through a warp: the count comes along, as a first setting
    EXPECT_EQ(moved->TimeBombCnt(), 7);
    moved->m_Firstset = true;
    moved->Copy(bomb);
    // The original goes from 7 to 5 and ticks once. The copy then takes the same 5, a value that
    // ticks when counted down to, and must add nothing.
    bomb->TimeBombCnt(5);
    moved->Copy(bomb);                                 // 5 as a first setting: no tick
    EXPECT_EQ(h.Sound().Count("timebomb_ticking"), 1); // only the original's own count-down to 5
}

TEST(FoodPieces, AFoodAtItsExitStaysInFrontHalfASecondThenCountsAndTheCellIsFree)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R\nMisson_Food1:-{FoodArrive}\n"));
    Board* exit = h.Cell(0, 1);
    Item* food = exit->GetItem();
    ASSERT_NE(food, nullptr);
    ASSERT_EQ(food->m_ItemType, ItemType::Misson_Food1);
    auto& ctx = m3::PlayContext::For(h.Scene());
    ASSERT_EQ(ctx.ListFoodArvPanel.size(), 1u);
    h.Sound().clips.clear();
    // Called directly, so the take starts on a known frame and the 25 frames below, about 0.42 s,
    // are measured from it.
    h.Match().Matching().CheckFood();
    EXPECT_TRUE(exit->IsItemBrusting);
    EXPECT_FLOAT_EQ(food->m_SpriteRender->GetObject().LocalPosition().z, -2.0f);
    h.Step(25); // under 0.5 s: still shown, not counted
    EXPECT_FALSE(food->m_MissionApplied);
    EXPECT_EQ(h.Sound().Count("food_down"), 0);
    // The base take dropped its completion and left the exit busy for good; the food's own completes.
    ASSERT_TRUE(h.RunUntil([&] { return !exit->IsItemBrusting; }, 120)) << "the exit cell stays busy";
    EXPECT_EQ(h.Sound().Count("food_down"), 1);
    // The red piece above may or may not have dropped in by now, so both an empty cell and another
    // piece are accepted.
    EXPECT_TRUE(exit->GetItem() == nullptr || exit->GetItem()->m_ItemType != ItemType::Misson_Food1);
    EXPECT_EQ(ctx.LiveCount(LiveKind::Food), 0);
}

TEST(FoodPieces, AFoodRemovedMidTakeStillHandsTheCellBack)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("Misson_Food2:-{FoodArrive}\n"));
    Board* exit = h.Cell(0, 0);
    h.Match().Matching().CheckFood();
    ASSERT_TRUE(exit->IsItemBrusting);
    // The piece goes while its take is still running. The busy mark must be cleared all the same,
    // or the cell would stay blocked with nothing in it.
    exit->ItemDestroy();
    ASSERT_TRUE(h.RunUntil([&] { return !exit->IsItemBrusting; }, 60));
}

TEST(LiveCounts, EveryCountedKindFollowsTheBoardThroughPoolCycles)
{
    const struct
    {
        ItemType type;
        LiveKind kind;
        ColorType color;
    } kinds[] = {
        {ItemType::Chameleon, LiveKind::Chameleon, ColorType::RED},
        {ItemType::Donut, LiveKind::Donut, ColorType::None},
        {ItemType::Misson_Food3, LiveKind::Food, ColorType::None},
        {ItemType::JellyBear, LiveKind::JellyBear, ColorType::BLUE},
        {ItemType::Key, LiveKind::Key, ColorType::GREEN},
        {ItemType::Mystery, LiveKind::Mystery, ColorType::RED},
        {ItemType::Spiral, LiveKind::Spiral, ColorType::None},
        {ItemType::TimeBomb, LiveKind::TimeBomb, ColorType::RED},
    };
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(". . .\n"));
    auto& ctx = m3::PlayContext::For(h.Scene());
    for (const auto& k : kinds)
    {
        // Later rounds work with pieces that have already been through the pool, so a count missed
        // or doubled on reuse shows up here. Each round goes 2, 1, 0.
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            h.Cell(0, 0)->GenItem(k.type, k.color, false, false, false);
            h.Cell(1, 0)->GenItem(k.type, k.color, false, false, false);
            EXPECT_EQ(ctx.LiveCount(k.kind), 2) << static_cast<int>(k.type);
            // The two pieces leave in different ways, one replaced by GenItem and the other
            // removed by ItemDestroy, and each way must lower the count by exactly one. The plain
            // piece left here is replaced at the start of the next round.
            h.Cell(0, 0)->GenItem(ItemType::Normal, ColorType::RED, false, false, false);
            EXPECT_EQ(ctx.LiveCount(k.kind), 1) << static_cast<int>(k.type);
            h.Cell(1, 0)->ItemDestroy();
            EXPECT_EQ(ctx.LiveCount(k.kind), 0) << static_cast<int>(k.type);
        }
    }
}

TEST(ObstaclePieces, BurstSoundsAndGoalsOfEachKind)
{
    // Donut and Spiral are silenced and still expected to sound once, so their burst sound does
    // not depend on m_BrustSound. The two Chameleon rows show the opposite: one sound normally,
    // none when silenced.
    const struct
    {
        const char* map;
        bool silenced; // the burst asked for no sound (swallowed by a special)
        const char* sound;
        int count; // times the sound plays
    } cases[] = {
        {"Donut:-", true, "defense_destroy", 1},
        {"Spiral:-", true, "spiral_destroy", 1},
        {"TimeBomb:R", false, "timebomb_destroy", 1},
        {"Chameleon:R", false, "combo1", 1},
        {"Chameleon:R", true, "combo1", 0},
        {"Key:R", false, "combo1", 1},
        {"Mystery:R", false, "combo1", 1},
        {"JellyBear:R", false, "bear_destroy", 1},
    };
    for (const auto& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap(std::string(c.map) + " G\n")) << c.map;
        Item* piece = h.ItemAt(0, 0);
        h.Sound().clips.clear();
        piece->m_BrustSound = !c.silenced;
        int completions = 0;
        piece->Brust([&completions] { ++completions; });
        // No frame is stepped after Brust, so the completion has to come within the call itself,
        // and only once.
        EXPECT_EQ(completions, 1) << c.map;
        EXPECT_EQ(h.Sound().Count(c.sound), c.count) << c.map;
    }
}

TEST(JellyMonPiece, ABurstIsANoOpThatStillCompletes)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("JellyMon:R G\n"));
    Item* mon = h.ItemAt(0, 0);
    int completions = 0;
    mon->Brust([&completions] { ++completions; });
    // Whoever started the burst waits for this completion, so it must come even though nothing
    // bursts.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(mon->m_Brust); // its template takes no burst from the board
}

// Starts a playable board with a red JellyMon in the top left corner. Tap presses and releases on
// one cell, while a slide is written out in the test that needs it.
class JellyMonPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.StartMap("JellyMon:R G B Y P\n"
                               "G B Y R B\n"
                               "B Y R G G\n"
                               "Y P G P B\n"));
        mon = static_cast<m3::JellyMon*>(h.ItemAt(0, 0));
        ASSERT_EQ(mon->m_ItemType, ItemType::JellyMon);
    }
    void Tap(int x, int y)
    {
        h.Press(x, y);
        h.Release(x, y);
    }
    // Begins one below m_MaxEatCnt and lets EatCount take the last step, so the piece fills up
    // through its own feeding code. The animation call and the two frames let the full look
    // appear.
    void MakeFull()
    {
        mon->m_EatCnt = mon->m_MaxEatCnt - 1;
        mon->EatCount();
        mon->Animation_Play();
        h.Step(2);
    }
    test::PlayHarness h;
    m3::JellyMon* mon = nullptr;
    m3::PlayContext& ctx() { return m3::PlayContext::For(h.Scene()); }
};

TEST_F(JellyMonPlay, OnlyAFullOneIsSelectedAndASecondTapCancels)
{
    // Partly fed, so the tap must leave both the selection and the look unchanged.
    mon->m_EatCnt = 10;
    Tap(0, 0);
    EXPECT_EQ(m3::JellyMon::Selected(), nullptr);
    EXPECT_FALSE(mon->IsFullShown());
    MakeFull();
    EXPECT_TRUE(mon->IsFullShown()); // the full look follows the eating animation
    Tap(0, 0);
    EXPECT_EQ(m3::JellyMon::Selected(), mon);
    EXPECT_EQ(h.Match().m_TouchState, m3::TouchState::JellyMonDrop);
    Tap(0, 0); // the throw onto its own cell is refused; the tap cancels
    EXPECT_EQ(m3::JellyMon::Selected(), nullptr);
    EXPECT_EQ(h.Match().m_TouchState, m3::TouchState::Switching);
    // One report for the selection and one for the cancel. The first tap, on the hungry piece,
    // reported nothing.
    EXPECT_EQ(h.Ui().jellyMonSelects, (std::vector<bool>{true, false}));
}

TEST_F(JellyMonPlay, ASlideFromAFullOneSwapsWithoutSelectingIt)
{
    MakeFull();
    // The pointer goes down on the full piece but comes up on its neighbour. Being full is
    // therefore not enough for a selection; the press must also end where it began.
    h.Press(0, 0);
    h.MoveTo(1, 0);
    h.Release(1, 0);
    EXPECT_EQ(m3::JellyMon::Selected(), nullptr);
    EXPECT_NE(h.Match().m_TouchState, m3::TouchState::JellyMonDrop);
}

TEST_F(JellyMonPlay, ThrowsAreRefusedOntoAJellyMonWhileSlidingOverTheUiAndInFlight)
{
    Board* other = h.Cell(2, 1);
    // Placed before the tap below, since creating it later would drop the selection this test
    // depends on.
    other->GenItem(ItemType::JellyMon, ColorType::BLUE, false, false, false); // its Init clears any selection
    MakeFull();
    Tap(0, 0);
    ASSERT_EQ(m3::JellyMon::Selected(), mon);
    // Three refusals in a row, each for one reason: the target is a JellyMon, a slide is in
    // progress, or the last argument says the pointer is over the interface. SwitchingTouch is put
    // back in between so that the third fails for its own reason.
    m3::JellyMon::JellyMonDrop(other);
    ctx().SwitchingTouch = true;
    m3::JellyMon::JellyMonDrop(h.Cell(3, 3));
    ctx().SwitchingTouch = false;
    m3::JellyMon::JellyMonDrop(h.Cell(3, 3), true);
    EXPECT_FALSE(ctx().JellyMon_Fly);
    ASSERT_EQ(m3::JellyMon::Selected(), mon); // every refusal keeps the selection
    m3::JellyMon::JellyMonDrop(h.Cell(3, 3)); // the bottom row: the reborn one stays where it lands
    EXPECT_TRUE(ctx().JellyMon_Fly);
    // Its refusal shows only at the end, when (3, 0) is found to hold no JellyMon.
    m3::JellyMon::JellyMonDrop(h.Cell(3, 0)); // a second throw while the first flies
    // The waits follow the stages of a throw: the flight ends, the ability finishes and lets go of
    // the selection, then the board refills and comes to rest. The landing cell is read only after
    // the last one, because pieces still move before that.
    ASSERT_TRUE(h.RunUntil([&] { return !ctx().JellyMon_Fly; }, 120));
    EXPECT_EQ(m3::JellyMon::Selected(), mon); // still held while the ability bursts around the target
    ASSERT_TRUE(h.RunUntil([&] { return m3::JellyMon::Selected() == nullptr; }, 600)) << h.DumpBoard();
    ASSERT_TRUE(h.RunUntil([&] { return h.InWait(); }, 1200)) << h.DumpBoard();
    Item* reborn = h.ItemAt(3, 3);
    ASSERT_NE(reborn, nullptr) << h.DumpBoard();
    EXPECT_EQ(reborn->m_ItemType, ItemType::JellyMon);
    // The reborn piece starts hungry and has to be fed again before another throw.
    EXPECT_EQ(static_cast<m3::JellyMon*>(reborn)->m_EatCnt, 0);
    EXPECT_NE(h.ItemAt(3, 0)->m_ItemType, ItemType::JellyMon); // the second throw never happened
    EXPECT_EQ(m3::JellyMon::Selected(), nullptr);
    EXPECT_EQ(h.Match().m_TouchState, m3::TouchState::Switching);
    ASSERT_NE(h.ItemAt(0, 0), nullptr); // the thrown one's cell was refilled
    // The start cell must hold a new piece, not the same object listed in two cells.
    EXPECT_NE(h.ItemAt(0, 0), reborn);
}

} // namespace

namespace
{

TEST(JellyMonFeeding, AMatchWithAHungryJellyMonIsEatenAndFillsIt)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartMap("JellyMon:R R G R\n"
                           "G B Y P\n"
                           "B Y P G\n"));
    auto* mon = static_cast<m3::JellyMon*>(h.ItemAt(0, 0));
    mon->m_EatCnt = 10; // one short: not selectable yet
    h.Sound().clips.clear();
    // The swap turns the top row into JellyMon, R, R, G. The red JellyMon completes the line of
    // three, and only the two plain pieces are eaten, so the count goes from 10 to 12.
    h.Swap(2, 0, 3, 0); // R R beside the JellyMon
    ASSERT_TRUE(h.RunUntil([&] { return h.Sound().Count("jellymon_eat") > 0; }, 120));
    EXPECT_EQ(mon->m_EatCnt, 12);
    ASSERT_TRUE(h.RunUntil([&] { return h.InWait(); }, 1200)) << h.DumpBoard();
    // The same object is still in its cell once the board has settled, so the match consumed its
    // neighbours and left the eater in place.
    EXPECT_EQ(h.ItemAt(0, 0), mon); // it was not burst
    EXPECT_TRUE(mon->IsFull());
    // Nothing here calls Animation_Play, so the full look must have come from ordinary play.
    EXPECT_TRUE(mon->IsFullShown());
}

} // namespace
