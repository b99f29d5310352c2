#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BearJumpStep.h"
#include "board/BearSpawnStep.h"
#include "board/Board.h"
#include "board/ChameleonStep.h"
#include "board/MagicColorStep.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "board/TimeBombStep.h"
#include "engine/scene/SpriteRenderer.h"
#include "pieces/Item.h"
#include "pieces/TimeBombItem.h"
#include "support/BoardSoundness.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::ColorType;
using m3::Item;
using m3::ItemType;
using m3::StepType;

// The cast is unchecked: T must be the class that the match manager holds for this type, and the
// step must exist.
template <class T> T& StepOf(test::PlayHarness& h, StepType type) { return static_cast<T&>(*h.Match().Step(type)); }

TEST(TimeBombStep, TheFirstBombAtZeroMarksTheStageLostAfterASpentMoveOnly)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("R TimeBomb:G TimeBomb:B\n");
    stage.TimeBomb_FirstCount = 3;
    ASSERT_TRUE(h.LoadStage(stage));
    auto* first = static_cast<m3::TimeBombItem*>(h.ItemAt(1, 0));
    auto* second = static_cast<m3::TimeBombItem*>(h.ItemAt(2, 0));
    // The earlier bomb keeps 1 and the later one gets 0, so the step must pick by count: taking
    // the first bomb it meets would give the wrong piece.
    first->TimeBombCnt(1);
    second->TimeBombCnt(0);
    m3::MissionManager& missions = *m3::PlayContext::For(h.Scene()).Missions();
    auto& ctx = m3::PlayContext::For(h.Scene());
    // The step looks at the bombs only while this is true, which here stands for a move having
    // been spent.
    ctx.isItemStep = true;
    StepOf<m3::TimeBombStep>(h, StepType::TimeBomb).Step_Play();
    EXPECT_TRUE(missions.IsTimeBombOver);
    EXPECT_EQ(missions.TimeBombOver.Get(), second);
    // The same bombs after a booster's settle: not looked at.
    missions.IsTimeBombOver = false;
    // Both results are cleared, or the second play would seem to find a bomb that the first one
    // had stored. The bomb itself still stands at zero.
    missions.TimeBombOver.Reset();
    ctx.isItemStep = false;
    StepOf<m3::TimeBombStep>(h, StepType::TimeBomb).Step_Play();
    EXPECT_FALSE(missions.IsTimeBombOver);
}

TEST(ChameleonStep, AllChameleonsChangeTogetherWithOneSound)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("Chameleon:R G Chameleon:B\n"));
    Item* a = h.ItemAt(0, 0);
    Item* b = h.ItemAt(2, 0);
    auto& step = StepOf<m3::ChameleonStep>(h, StepType::Chameleon);
    // Sounds made while loading must not count, as the step is expected to play exactly one for
    // both chameleons.
    h.Sound().clips.clear();
    h.Match().m_StepType = StepType::Chameleon;
    step.Step_Play();
    EXPECT_EQ(step.AnimCnt, 2);
    EXPECT_EQ(h.Sound().Count("chameleon_changed"), 1);
    // The new colour must differ from the old one, so a draw that can repeat the colour would fail
    // here from time to time.
    EXPECT_NE(a->m_Color, ColorType::RED);
    EXPECT_NE(b->m_Color, ColorType::BLUE);
    // The sprite list holds a second set six places after the plain one. A colour of value 3 shows
    // sprite 8 during the change and sprite 2 once it is over.
    EXPECT_EQ(a->m_SpriteRender->sprite, a->List_KindSprite[static_cast<int>(a->m_Color) + 5]);
    ASSERT_TRUE(h.RunUntil([&] { return step.AnimCnt == 0; }, 60));
    EXPECT_EQ(a->m_SpriteRender->sprite, a->List_KindSprite[static_cast<int>(a->m_Color) - 1]);
    EXPECT_FLOAT_EQ(a->m_SpriteRender->color.a, 1.0f);
    // The new colour may complete a run, so the cell has to be marked for the next match search.
    EXPECT_TRUE(h.Cell(0, 0)->IsMatchingCheck);
    EXPECT_EQ(m3::PlayContext::For(h.Scene()).LiveCount(m3::LiveKind::Chameleon), 2); // the copies went back
}

// The draws always take the first colour they may: a chameleon of the first colour of the pool must still change.
TEST(ChameleonStep, AChameleonNeverKeepsItsColour)
{
    test::PlayHarness h({.scripted = true});
    ASSERT_TRUE(h.LoadMap("Chameleon:R G Chameleon:Y _ B B G B\n")); // the right part keeps a move: no shuffle
    Item* first = h.ItemAt(0, 0);
    Item* second = h.ItemAt(2, 0);
    ASSERT_EQ(first->m_Color, ColorType::RED);
    ASSERT_EQ(second->m_Color, ColorType::YELLOW);
    auto& step = StepOf<m3::ChameleonStep>(h, StepType::Chameleon);
    h.Match().m_StepType = StepType::Chameleon;
    step.Step_Play();
    EXPECT_NE(first->m_Color, ColorType::RED);
    EXPECT_NE(second->m_Color, ColorType::YELLOW);
    const auto& pool = h.Match().m_AppearColor;
    EXPECT_NE(std::find(pool.begin(), pool.end(), first->m_Color), pool.end()) << "a colour of the stage";
}

// The same for a piece on a magic colour tile.
TEST(MagicColorStep, APieceOnAMagicTileAlwaysTakesAnotherColour)
{
    test::PlayHarness h({.scripted = true});
    ASSERT_TRUE(h.LoadMap("R{MagicColor} G Y _ B B G B\n")); // the right part keeps a move: no shuffle
    Item* piece = h.ItemAt(0, 0);
    ASSERT_EQ(piece->m_Color, ColorType::RED);
    auto& step = StepOf<m3::MagicColorStep>(h, StepType::MagicColor);
    h.Match().m_StepType = StepType::MagicColor;
    step.Step_Play();
    ASSERT_TRUE(h.RunUntil([&] { return step.AnimCnt == 0; }, 60));
    EXPECT_EQ(h.ItemAt(0, 0), piece);
    EXPECT_NE(piece->m_Color, ColorType::RED);
}

TEST(BearJumpStep, BearsClimbOnceATurnAndTurnPlainAtTheTop)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("JellyBear:R Y\n"
                          "G JellyBear:B\n"
                          "B JellyBear:G\n"));
    auto& step = StepOf<m3::BearJumpStep>(h, StepType::BearJump);
    // The pieces are held by pointer because they change cells: the checks below ask where the
    // same piece went, not what a cell looks like.
    Item* lower = h.ItemAt(1, 2);
    Item* upper = h.ItemAt(1, 1);
    Item* yellow = h.ItemAt(1, 0);
    h.Sound().clips.clear();
    h.Match().m_StepType = StepType::BearJump;
    step.Step_Play();
    // The bear in the top row has nowhere to go: a plain piece of its colour, not counted.
    ASSERT_EQ(h.ItemAt(0, 0)->m_ItemType, ItemType::Normal);
    EXPECT_EQ(h.ItemAt(0, 0)->m_Color, ColorType::RED);
    EXPECT_EQ(h.Sound().Count("bear_goal"), 1);
    // Both bears of the column jump, each once, in index order: the upper first, then the lower into its place.
    EXPECT_EQ(step.JumpCnt, 2);
    // Column 1 starts as yellow, upper, lower. The upper bear swaps with yellow, giving upper,
    // yellow, lower; then the lower one swaps with yellow too, giving upper, lower, yellow. Two
    // jumps therefore move yellow down two rows.
    EXPECT_EQ(h.Sound().Count("bear_jump"), 2);
    ASSERT_TRUE(h.RunUntil([&] { return step.JumpCnt == 0; }, 60));
    EXPECT_EQ(h.ItemAt(1, 0), upper);
    EXPECT_EQ(h.ItemAt(1, 1), lower);
    EXPECT_EQ(h.ItemAt(1, 2), yellow);
    EXPECT_EQ(upper->m_Board, h.Cell(1, 0));
    EXPECT_FLOAT_EQ(upper->GetObject().WorldPosition().x, h.Cell(1, 0)->GetBoardPos().x);
    EXPECT_FLOAT_EQ(upper->GetObject().WorldPosition().y, h.Cell(1, 0)->GetBoardPos().y);
    // Yellow has come to rest in this cell, so it must be looked at for matches there.
    EXPECT_TRUE(h.Cell(1, 2)->IsMatchingCheck);
}

TEST(BearJumpStep, WithTheBearGoalMetTheBearsLeftTurnPlainWithoutCounting)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("R JellyBear:B G\nG Y JellyBear:R\n");
    stage.isBearMission = true;
    stage.missionInfo = {{m3::MissionType::Bear, m3::MissionKind::Bear, 1}};
    ASSERT_TRUE(h.StartStage(stage));
    m3::MissionManager& missions = *m3::PlayContext::For(h.Scene()).Missions();
    // The goal is met by setting its count directly, so no bear has to be brought to the top
    // first.
    for (auto& m : missions.List_MsInfo_PC)
        m.count = 0;
    auto& step = StepOf<m3::BearJumpStep>(h, StepType::BearJump);
    h.Sound().clips.clear();
    step.ReplaceBear({});
    EXPECT_EQ(h.ItemAt(1, 0)->m_ItemType, ItemType::Normal);
    EXPECT_EQ(h.ItemAt(1, 0)->m_Color, ColorType::BLUE);
    // This bear stands in the lower row, so it turns plain because the goal is met, not because it
    // reached the top.
    EXPECT_EQ(h.ItemAt(2, 1)->m_Color, ColorType::RED);
    EXPECT_EQ(h.Sound().Count("bear_goal"), 2);
    // The counter also covers bears turning plain, although none of them jumps here.
    EXPECT_EQ(step.JumpCnt, 2);
    // 0.3 s is 18 frames at 60 a second; the nineteenth leaves room for rounding.
    h.Step(19);
    EXPECT_EQ(step.JumpCnt, 0); // 0.3 s later
    EXPECT_EQ(m3::PlayContext::For(h.Scene()).LiveCount(m3::LiveKind::JellyBear), 0);
}

// A piece replaced outside a burst can complete a run with its neighbours; the turn must burst that run before it
// waits for the player again.
TEST(ReplacedPieces, ARunMadeByAPieceTurnedPlainIsBurstBeforeTheNextMove)
{
    struct Case
    {
        const char* what;
        const char* map;
        int ax, ay, bx, by; // the move played: a run in the last column, away from the replaced piece
    };
    const Case cases[] = {
        // The bear in the top row ends its climb as a red piece beside two reds.
        {"bear at the top", "JellyBear:R R R Y\nG B Y P\nY G B P\nB Y P B\n", 2, 3, 3, 3},
        // The yellow key bursts beside the run and opens the last cage; the red key turns plain beside two reds.
        {"key without cages", "G B{Bottle_Cage:0:1} Y G P\nY G B Key:Y P\nB Y G P Y\nKey:R R R G B\n", 3, 2, 4, 2},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.StartMap(c.map)) << c.what;
        ASSERT_TRUE(test::BoardIsSound(h)) << c.what;
        h.Swap(c.ax, c.ay, c.bx, c.by);
        ASSERT_TRUE(h.RunUntil([&] { return h.InWait(); }, 1200)) << c.what;
        EXPECT_EQ(h.Match().m_CSD.limit_Move, 19) << c.what;
        h.Step(70); // a key that reached its cage is put away a second after landing
        EXPECT_TRUE(test::BoardIsSound(h)) << c.what;
    }
}

// One row of the table below: the stage's bear settings, how many turns to play, and what the
// board must show afterwards.
struct SpawnCase
{
    const char* map; // bear start markers on the top row
    int maxExist, interval, spawnCnt;
    int turns;        // spawn steps played
    int bears;        // live bears after them
    bool onPlainOnly; // no special was turned into a bear
};

TEST(BearSpawnStep, GatesIntervalsAndTheSparedSpecials)
{
    // The number of bears is the spawn count, at least 1, cut to the room under the cap: 5 asked
    // with a cap of 2 gives 2, and 0 asked gives 1. Plain pieces are taken first. With Line_X, G
    // and Bomb one turn uses up G and keeps both specials, while three turns use all three. With
    // no plain piece on a marker, a special is taken.
    const SpawnCase cases[] = {
        {"R{JellyBearStart} G{JellyBearStart} B{JellyBearStart}", 0, 0, 3, 1, 0, true}, // none may exist
        {"R{JellyBearStart} G{JellyBearStart} B{JellyBearStart}", 2, 0, 5, 1, 2, true}, // capped by the room left
        {"R{JellyBearStart} G{JellyBearStart} B{JellyBearStart}", 3, 2, 1, 1, 0, true}, // every second turn
        {"R{JellyBearStart} G{JellyBearStart} B{JellyBearStart}", 3, 2, 1, 2, 1, true}, //
        {"R{JellyBearStart} G{JellyBearStart} B{JellyBearStart}", 3, 0, 0, 1, 1, true}, // at least one
        {"Line_X:R{JellyBearStart} G{JellyBearStart} Bomb:B{JellyBearStart}", 3, 0, 1, 3, 3, false},
        {"Line_X:R{JellyBearStart} G{JellyBearStart} Bomb:B{JellyBearStart}", 3, 0, 1, 1, 1, true},
        {"Line_X:R{JellyBearStart} Rainbow:-{JellyBearStart}", 3, 0, 1, 1, 1, false}, // second pass
        {"R . G", 3, 0, 3, 1, 0, true},                                               // no marker
    };
    for (const SpawnCase& c : cases)
    {
        // A new harness for each case, so that live bears and turns already counted do not carry
        // over.
        test::PlayHarness h;
        m3::Stage stage = test::StageFromMap(std::string(c.map) + "\nY Y B\n");
        stage.Bear_MaxExist = c.maxExist;
        stage.Bear_Interval = c.interval;
        stage.Bear_SpawnCnt = c.spawnCnt;
        // A goal left open: a cleared stage would start bonus time, which turns plain pieces into bonus pieces.
        stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Red, 99}};
        ASSERT_TRUE(h.LoadStage(stage)) << c.map;
        h.Play().missions->MissionSetting(h.Match().m_CSD);
        auto& step = StepOf<m3::BearSpawnStep>(h, StepType::BearSpawn);
        step.Step_Init();
        int specialsBefore = 0;
        // The null test is needed for maps with an empty cell in the top row, such as the last
        // case.
        for (int x = 0; x < 3; ++x)
            if (const Item* i = h.ItemAt(x, 0); i && i->IsSpecialItem()) ++specialsBefore;
        for (int t = 0; t < c.turns; ++t)
        {
            h.Match().m_StepType = StepType::BearSpawn;
            step.Step_Play();
            // The wait lets new bears finish growing before the next turn. A turn without a spawn
            // must leave the counter at 0 as well, or the 60 frames run out and the test fails.
            ASSERT_TRUE(h.RunUntil([&] { return step.SpwanCnt == 0; }, 60)) << c.map;
        }
        EXPECT_EQ(m3::PlayContext::For(h.Scene()).LiveCount(m3::LiveKind::JellyBear), c.bears)
            << c.map << " turns " << c.turns;
        int specialsAfter = 0;
        for (int x = 0; x < 3; ++x)
            if (const Item* i = h.ItemAt(x, 0); i && i->IsSpecialItem()) ++specialsAfter;
        // Compares two truth values: an unchanged number of specials must go with onPlainOnly, and
        // a changed number with its opposite.
        EXPECT_EQ(specialsAfter == specialsBefore, c.onPlainOnly) << c.map;
    }
}

TEST(BearSpawnStep, ATutorialSeedColoursTheBearAndEndsWhenItsListRunsOut)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("R{JellyBearStart} G\n");
    stage.Bear_MaxExist = 1;
    stage.Bear_SpawnCnt = 1;
    ASSERT_TRUE(h.LoadStage(stage));
    auto& ctx = m3::PlayContext::For(h.Scene());
    ctx.IsTutorialSeed = true;
    // One colour for one bear: the spawn uses up the list, which must also switch the seed off.
    // Blue differs from the red piece on the marker, so it cannot be a colour kept from that
    // piece.
    ctx.ListSeed = {ColorType::BLUE};
    auto& step = StepOf<m3::BearSpawnStep>(h, StepType::BearSpawn);
    h.Match().m_StepType = StepType::BearSpawn;
    step.Step_Play();
    ASSERT_EQ(h.ItemAt(0, 0)->m_ItemType, ItemType::JellyBear);
    EXPECT_EQ(h.ItemAt(0, 0)->m_Color, ColorType::BLUE);
    EXPECT_FALSE(ctx.IsTutorialSeed);
    // The cell already holds the bear before any frame has run, but at scale 0. SpwanCnt reaches 0
    // once it has grown to full size.
    EXPECT_FLOAT_EQ(h.ItemAt(0, 0)->GetObject().LocalScale().x, 0.0f); // it grows in
    ASSERT_TRUE(h.RunUntil([&] { return step.SpwanCnt == 0; }, 60));
    EXPECT_FLOAT_EQ(h.ItemAt(0, 0)->GetObject().LocalScale().x, 1.0f);
}

} // namespace
