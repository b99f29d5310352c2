// Rules of the abilities that the pair tables do not show: where a butterfly flies for each goal, the rainbow's
// conversion race with scripted coins, the boosters, the ghost's kept partner and empty completions.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "abilities/AbilityFixture.h"
#include "board/MissionManager.h"
#include "obstacles/BottleCagePanel.h"
#include "obstacles/RingPanel.h"

namespace m3::test
{
namespace
{

using Cells = std::vector<std::pair<int, int>>;

// Adds a mission component to the ability fixture, plus helpers that paint the board and read back
// the recorded hits. A test lays its pieces, starts an ability, lets the fixed clock run and then
// inspects the recorders brust, sound and effects.
class AbilityRules : public AbilityFixture
{
protected:
    void SetUp() override
    {
        // The base setup goes first, because the next line already works on the scene held by the
        // base fixture.
        AbilityFixture::SetUp();
        missions = &scene.Create("MissionManager").Add<MissionManager>();
    }
    void Fill(ColorType color)
    {
        // Every cell is overwritten, also those that already hold a piece, so a test has to fill
        // first and place its special pieces afterwards.
        for (Board* cell : match->m_ListBoard)
            Put(cell->X, cell->Y, ItemType::Normal, color);
    }
    [[nodiscard]] Cells Hits() const
    {
        // Keeps the order of the calls and any repeated cell, so a comparison checks sequence and
        // count as well as position. Time, delay and the other kinds of call are dropped.
        Cells out;
        for (const CellCall& c : brust.Of(CellCall::What::Brust))
            out.emplace_back(c.x, c.y);
        return out;
    }
    [[nodiscard]] static std::pair<int, int> At(const Board* b)
    {
        // A null board becomes (-1, -1), which is no cell of the board, so a missing target shows
        // up as a readable mismatch instead of a crash.
        return b ? std::pair{b->X, b->Y} : std::pair{-1, -1};
    }

    MissionManager* missions = nullptr;
};

// ---- Butterfly target choice -----------------------------------------------------------------------------------

struct TargetCase
{
    // Also becomes the generated test's name through the lambda below, so it must be unique and
    // made of letters, digits and underscores.
    const char* name;
    // Each goal is a type, a kind and a remaining count. The order matters, and a count of 0 is a
    // goal already met.
    std::vector<MissionInfo> goals;
    bool fromJam;
    int pick; // the index the scripted source draws from the candidate list
    std::pair<int, int> expected;
};
// GoogleTest finds this by argument lookup and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class FlyTargets : public AbilityRules, public ::testing::WithParamInterface<TargetCase>
{
};

// A green board with red pieces at (2, 0) and (5, 5), a key at (7, 7), a donut at (1, 8) and jam on row 0.
TEST_P(FlyTargets, TheFirstStepWithACandidateDecides)
{
    const TargetCase& c = GetParam();
    Fill(ColorType::GREEN);
    Put(2, 0, ItemType::Normal, ColorType::RED);
    Put(5, 5, ItemType::Normal, ColorType::RED);
    Put(7, 7, ItemType::Key, ColorType::None);
    Put(1, 8, ItemType::Donut, ColorType::None);
    // The jam also covers the red piece at (2, 0), so a launch from a plain cell may still pick a
    // jammed target, while a launch from jam has (0, 1) as its first jam-free cell.
    for (int x = 0; x < 9; ++x)
        Cell(x, 0)->IsJamBoard = true;
    missions->List_MsInfo_PC = c.goals;
    // Queued before the call, since the draw happens inside it. With two red candidates, 0 gives
    // (2, 0) and 1 gives (5, 5).
    random.PushInt(c.pick);
    EXPECT_EQ(At(abilities->GetFlyTargetBoard(c.fromJam)), c.expected) << c.name;
}

// Goal order outranks cell order: with the donut goal listed first, the donut at (1, 8) wins
// although the red piece at (2, 0) comes earlier on the board. For the doubled red goal the
// candidates run (2, 0), (5, 5), (2, 0), (5, 5), so index 2 is (2, 0) again.
INSTANTIATE_TEST_SUITE_P(
    Butterfly, FlyTargets,
    ::testing::Values(
        TargetCase{"red_goal_first_red", {{MissionType::OrderN, MissionKind::Red, 5}}, false, 0, {2, 0}},
        TargetCase{"red_goal_second_red", {{MissionType::OrderN, MissionKind::Red, 5}}, false, 1, {5, 5}},
        // The same goal twice lists every red piece twice: the draw counts duplicates.
        TargetCase{"duplicate_goal_weights_the_pick",
                   {{MissionType::OrderN, MissionKind::Red, 5}, {MissionType::OrderN, MissionKind::Red, 5}},
                   false,
                   2,
                   {2, 0}},
        TargetCase{"goal_order_donut_then_red",
                   {{MissionType::OrderN, MissionKind::Donut, 1}, {MissionType::OrderN, MissionKind::Red, 5}},
                   false,
                   0,
                   {1, 8}},
        TargetCase{"met_goal_counts_not_keys_next", {{MissionType::OrderN, MissionKind::Red, 0}}, false, 0, {7, 7}},
        // A bottle goal, even met, keeps the keys out: any piece, in cell order, comes next.
        TargetCase{"bottle_goal_keeps_keys_out", {{MissionType::OrderN, MissionKind::Bottle, 0}}, false, 0, {0, 0}},
        // A launch from jam looks for jam-free cells before any other goal, with or without a jam goal.
        TargetCase{"jam_launch_targets_jam_free", {{MissionType::OrderN, MissionKind::Red, 5}}, true, 0, {0, 1}},
        // A jam goal alone never counts among the other goals.
        TargetCase{"jam_goal_from_plain_cell", {{MissionType::OrderN, MissionKind::Jam, 3}}, false, 0, {7, 7}},
        TargetCase{"special_goal_is_never_flown_to", {{MissionType::OrderS, MissionKind::Bomb, 3}}, false, 0, {7, 7}}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_F(AbilityRules, ButterflyTargetsSkipBusyAndCagedCellsAndNothingLeftMeansNoFlight)
{
    // Two equal neighbours, so the cage is what decides between them. With a single candidate
    // left, the scripted draw cannot change the result.
    Put(3, 3, ItemType::Normal, ColorType::RED);
    Put(4, 3, ItemType::Normal, ColorType::RED);
    PutPanel<BottleCagePanel>(3, 3, PanelType::Bottle_Cage);
    missions->List_MsInfo_PC = {{MissionType::OrderN, MissionKind::Red, 5}};
    EXPECT_EQ(At(abilities->GetFlyTargetBoard(false)), std::make_pair(4, 3)) << "a caged piece is no goal target";
    Cell(4, 3)->IsItemBrusting = true;
    // Without goals the choice falls through to its later steps, which must respect busy cells as
    // well.
    missions->List_MsInfo_PC = {};
    // Marks exactly the cells that hold a piece, leaving no free piece anywhere on the board.
    for (Board* cell : match->m_ListBoard)
        cell->IsItemBrusting = cell->GetItem() != nullptr;
    EXPECT_EQ(abilities->GetFlyTargetBoard(false), nullptr);
    // Placed after the loop above, so its own cell has to be marked busy by hand or it would be a
    // free piece again.
    Put(0, 8, ItemType::Butterfly, ColorType::BLUE);
    Cell(0, 8)->IsItemBrusting = true;
    abilities->Ability_Butterfly(Cell(0, 8), ColorType::BLUE, ItemType::None, ColorType::None);
    // Longer than the 1.6 s of the longest flight, so a butterfly that did take off would have
    // landed and left a call.
    RunSeconds(2.0f);
    EXPECT_TRUE(brust.calls.empty()) << "no target: the butterfly does not fly";
}

TEST_F(AbilityRules, ButterflyFlightSwaysAndLandsOnItsTargetThenHitsIt)
{
    Fill(ColorType::GREEN);
    Item* launcher = Put(0, 4, ItemType::Butterfly, ColorType::RED);
    Cell(0, 4)->IsItemBrusting = true;
    missions->List_MsInfo_PC = {{MissionType::OrderN, MissionKind::Red, 1}};
    Put(8, 4, ItemType::Normal, ColorType::RED); // 8 cells to the right: the longest flight, 1.6 s
    (void)launcher;
    abilities->Ability_Butterfly(Cell(0, 4), ColorType::RED, ItemType::None, ColorType::None);
    EXPECT_TRUE(Cell(8, 4)->IsItemBrusting && Cell(8, 4)->IsPanelBrusting && Cell(8, 4)->IsDropAnim);
    eng::Object* copy = nullptr;
    for (eng::Object* o : field->Children())
        if (o->ActiveSelf() && o->Get<ButterFlyItem>() && o != &launcher->GetObject()) copy = o;
    for (eng::Object* o : scene.Objects())
        if (!copy && o && o->ActiveInHierarchy() && o->Get<ButterFlyItem>() && o != &launcher->GetObject()) copy = o;
    ASSERT_NE(copy, nullptr) << "a flying copy";
    // Its sound is given the flight's time, to fade out as the copy lands.
    ASSERT_EQ(sound.timed.size(), 1u);
    EXPECT_EQ(sound.timed[0].first, "butterfly_ready");
    EXPECT_FLOAT_EQ(sound.timed[0].second, 1.6f);
    float widest = 0.0f;
    for (int f = 0; f < 96; ++f)
    {
        Step();
        widest = std::max(widest, std::fabs(copy->WorldPosition().y - Cell(0, 4)->GetBoardPos().y));
    }
    // An S-shaped path of (T - 0.6) · T / 2 = 0.8 world units to each side at T = 1.6 s.
    EXPECT_NEAR(widest, 0.8f, 0.05f);
    ASSERT_EQ(Hits(), (Cells{{8, 4}}));
    EXPECT_NEAR(brust.calls.back().time, 1.6, 1.5 / 60.0);
    EXPECT_TRUE(brust.calls.back().comboscore);
    EXPECT_FALSE(Cell(8, 4)->IsItemBrusting || Cell(8, 4)->IsPanelBrusting || Cell(8, 4)->IsDropAnim);
}

// The grow effect lifts the rainbow in front of the board and holds it there while it grows: a piece pushed away
// meanwhile (by a fall, a slide) is put back on every frame until the effect ends.
TEST_F(AbilityRules, TheRainbowGrowsWhereItStandsWhateverMovesIt)
{
    Fill(ColorType::GREEN);
    Item* rainbow = Put(4, 4, ItemType::Rainbow, ColorType::None);
    eng::Object& o = rainbow->GetObject();
    abilities->StartRainBowEffect(rainbow);
    const eng::Vec3 held = o.WorldPosition();
    EXPECT_LT(held.z, Cell(4, 4)->GetBoardPos().z - 2.0f);
    for (int f = 0; f < 17; ++f)
    {
        o.SetWorldPosition(held + eng::Vec3{0.3f, -0.2f, 0.0f});
        Step();
        EXPECT_FLOAT_EQ(o.WorldPosition().x, held.x) << "frame " << f;
        EXPECT_FLOAT_EQ(o.WorldPosition().y, held.y) << "frame " << f;
    }
    RunSeconds(0.1f);
    EXPECT_NEAR(o.LocalScale().x, 3.0f, 0.01f);
}

// ---- Rainbow conversion with scripted coins --------------------------------------------------------------------

TEST_F(AbilityRules, ConversionChainWaitsOnlyWhereItsCoinSaysAndFiresWhatStandsWhenTheChainEnds)
{
    Fill(ColorType::GREEN);
    for (auto [x, y] : {std::pair{0, 0}, {8, 0}, {0, 8}})
        Put(x, y, ItemType::Normal, ColorType::BLUE);
    Item* rainbow = Put(4, 3, ItemType::Rainbow, ColorType::None);
    Item* line = Put(4, 4, ItemType::Line_Y, ColorType::BLUE);
    Swap(rainbow, line);
    // The scripted values are used up in order, so these six must precede the coins. If the
    // shuffle drew a different number of values, every later coin would shift to another decision.
    for (int i = 0; i < 6; ++i)
        random.PushInt(0); // the shuffle's swaps leave the cell order
    // Bolt 1 waits; its arrival keeps Line_X; bolt 2 runs ahead, bolt 3 runs ahead too (the chain ends at once);
    // the arrivals of bolts 2 and 3 draw Line_Y and Line_X.
    for (int coin : {1, 1, 0, 0, 0, 1})
        random.PushInt(coin);
    int completions = 0;
    abilities->Ability_RainbowLine(Cell(4, 3), [&] { ++completions; });
    EXPECT_TRUE(match->SpecialEffect);
    // 0.9 s in, just past the first bolt's landing at 0.8 s. Its arrival coin of 1 made a Line_X.
    RunSeconds(0.4f + 0.4f + 0.1f);
    EXPECT_EQ(Cell(0, 0)->GetItem()->m_ItemType, ItemType::Line_X);
    // Now 1.4 s in: bolts 2 and 3 left at 0.8 s and landed at 1.2 s, and the cells fire at 1.5 s,
    // so the converted pieces can still be read here.
    RunSeconds(0.5f);
    EXPECT_EQ(Cell(8, 0)->GetItem()->m_ItemType, ItemType::Line_Y);
    EXPECT_EQ(Cell(0, 8)->GetItem()->m_ItemType, ItemType::Line_X);
    RunSeconds(1.5f);
    // The three cells fire one by one 0.05 s apart, in the chain's order, 0.7 s after the chain ended (0.8 s in).
    std::vector<CellCall> fired;
    // A positive delay picks out the staggered hits of the converted cells and leaves out those
    // made without one. The delays run 0.05, 0.10 and 0.15 s, while the time of the call itself is
    // 1.5 s.
    for (const CellCall& c : brust.Of(CellCall::What::Brust))
        if (c.delay > 0.0f) fired.push_back(c);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(std::make_pair(fired[0].x, fired[0].y), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(fired[2].x, fired[2].y), std::make_pair(0, 8));
    EXPECT_FLOAT_EQ(fired[2].delay, 0.15f);
    EXPECT_NEAR(fired[0].time, 0.8 + 0.7, 1.5 / 60.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(match->SpecialEffect);
}

TEST_F(AbilityRules, ColourBurstGroupsRoundHalvesToEven)
{
    // Five pieces of the colour, the partner among them: 2.5 gives 2 groups (of 2 and 3), not 3.
    Fill(ColorType::GREEN);
    // Four blue pieces here and the partner below make five, and 5 / 2 = 2.5 rounds to the even 2.
    // Rounding halves up would give a third group and a third sound.
    for (int x = 0; x < 4; ++x)
        Put(x, 8, ItemType::Normal, ColorType::BLUE);
    Item* rainbow = Put(4, 3, ItemType::Rainbow, ColorType::None);
    Item* partner = Put(4, 4, ItemType::Normal, ColorType::BLUE);
    Swap(rainbow, partner);
    abilities->Ability_RainbowNormal(Cell(4, 3), nullptr);
    RunSeconds(2.5f);
    EXPECT_EQ(std::count(sound.clips.begin(), sound.clips.end(), "lightning"), 2) << "one sound per group";
    EXPECT_EQ(effects.Named("Lightning").size(), 5u);
    EXPECT_EQ(Hits().size(), 5u) << "all five burst together";
}

// The colour's specials are struck with its plain pieces (and so fire); caged pieces are spared. The rainbow's
// colour burst and the lightning booster alike.
class ColourStrike : public AbilityRules
{
protected:
    // Blue plain and special pieces on green and a caged blue piece; (4, 4) is blue too.
    void Lay()
    {
        Fill(ColorType::GREEN);
        Put(0, 8, ItemType::Normal, ColorType::BLUE);
        Put(2, 8, ItemType::Line_X, ColorType::BLUE);
        Put(5, 0, ItemType::Bomb, ColorType::BLUE);
        Put(7, 1, ItemType::Butterfly, ColorType::BLUE);
        Put(8, 8, ItemType::Normal, ColorType::BLUE);
        PutPanel<BottleCagePanel>(8, 8, PanelType::Bottle_Cage);
        Put(4, 4, ItemType::Normal, ColorType::BLUE);
    }
    void ExpectStruck()
    {
        RunSeconds(2.5f);
        Cells got = Hits();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (Cells{{0, 8}, {2, 8}, {4, 4}, {5, 0}, {7, 1}}));
    }
};

TEST_F(ColourStrike, TheRainbowTakesThatColoursSpecialsToo)
{
    Lay();
    Item* rainbow = Put(4, 3, ItemType::Rainbow, ColorType::None);
    Swap(rainbow, Cell(4, 4)->GetItem());
    abilities->Ability_RainbowNormal(Cell(4, 3), nullptr);
    ExpectStruck();
}

TEST_F(ColourStrike, TheLightningBoosterTakesThatColoursSpecialsToo)
{
    Lay();
    abilities->StartRoutine(abilities->ColorThunder(Cell(4, 4), nullptr));
    ExpectStruck();
}

// ---- Boosters --------------------------------------------------------------------------------------------------

TEST_F(AbilityRules, HammerHitsOneCellOrOnlyTheRingOnARingCell)
{
    Fill(ColorType::GREEN);
    abilities->StartRoutine(abilities->Hammer(Cell(2, 2), nullptr));
    RunSeconds(0.2f);
    EXPECT_EQ(Hits(), (Cells{{2, 2}}));
    EXPECT_FALSE(brust.calls.back().rangebrust);
    EXPECT_EQ(effects.Named("Smoke").size(), 1u);
    EXPECT_EQ(match->ComboCnt, 2) << "the hammer counts as a combo step";

    // Forgets the first blow, so the empty list expected below speaks for the ring cell alone.
    brust.calls.clear();
    PutPanel<RingPanel>(5, 5, PanelType::Ring);
    Cell(5, 5)->IsRingBoard = true;
    // No time is run after this start, so the ring must be hit and the flag cleared before the
    // routine's first wait.
    abilities->StartRoutine(abilities->Hammer(Cell(5, 5), nullptr));
    EXPECT_TRUE(Hits().empty()) << "only the ring is hit";
    EXPECT_FALSE(Cell(5, 5)->IsRingBoard) << "cleared when the ring reports back";
}

TEST_F(AbilityRules, CrossBombHitsItsCellThenItsRowAndColumnInThePieceColour)
{
    Fill(ColorType::GREEN);
    // Purple on a green board, so the colour of the line effect shows that it was taken from the
    // struck piece.
    Put(3, 6, ItemType::Normal, ColorType::PURPLE);
    abilities->StartRoutine(abilities->CrossBomb(Cell(3, 6), nullptr));
    RunSeconds(1.0f);
    Cells hits = Hits();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), std::make_pair(3, 6));
    // The centre counts once, then the 8 other cells of its row and the 8 others of its column: 17
    // hits.
    EXPECT_EQ(hits.size(), 1u + 8u + 8u);
    EXPECT_EQ(effects.Named("LineX").at(0).color, ColorType::PURPLE);
}

TEST_F(AbilityRules, ColourThunderStrikesEveryPieceOfTheColourInCellOrderButCagedOnes)
{
    Fill(ColorType::GREEN);
    for (auto [x, y] : {std::pair{6, 1}, {2, 2}, {0, 7}, {8, 8}})
        Put(x, y, ItemType::Normal, ColorType::RED);
    PutPanel<BottleCagePanel>(8, 8, PanelType::Bottle_Cage);
    // Only the picked cell is jammed, yet three jam calls are expected below, as many as there are
    // struck cells.
    Cell(2, 2)->IsJamBoard = true;
    abilities->StartRoutine(abilities->ColorThunder(Cell(2, 2), nullptr));
    EXPECT_EQ(Hits(), (Cells{{6, 1}, {2, 2}, {0, 7}}));
    EXPECT_EQ(effects.Named("Lightning").size(), 3u);
    const std::vector<CellCall> jam = brust.Of(CellCall::What::Jam);
    ASSERT_EQ(jam.size(), 3u);
    EXPECT_FLOAT_EQ(jam[0].delay, 0.1f);
    EXPECT_EQ(sound.clips, (std::vector<std::string>{"bomb", "lightning"}));

    brust.calls.clear();
    Put(4, 4, ItemType::Rainbow, ColorType::None);
    abilities->StartRoutine(abilities->ColorThunder(Cell(4, 4), nullptr));
    // A null cell must be accepted too and, like the colourless rainbow, strike nothing.
    abilities->StartRoutine(abilities->ColorThunder(nullptr, nullptr));
    EXPECT_TRUE(Hits().empty()) << "a colourless piece names no colour";
}

// ---- Ghost and completions -------------------------------------------------------------------------------------

TEST_F(AbilityRules, GhostKeepsItsSpecialPartnerBusyAndFiresItOnlyIfItStillStandsThere)
{
    Fill(ColorType::GREEN);
    Item* ghost = Put(4, 3, ItemType::Ghost, ColorType::None);
    Item* line = Put(4, 4, ItemType::Line_X, ColorType::BLUE);
    Swap(ghost, line);
    abilities->Ability_Ghost(Cell(4, 3), nullptr, true);
    EXPECT_TRUE(Cell(4, 4)->IsItemBrusting) << "kept: nothing else fires it";
    // The whole sequence takes 2.1 s: 0.4 s, three shots of 0.2 s, 0.8 s, then 0.3 s until the
    // partner fires.
    RunSeconds(2.5f);
    EXPECT_FALSE(Cell(4, 4)->IsItemBrusting);
    ASSERT_FALSE(Hits().empty());
    EXPECT_EQ(Hits().back(), std::make_pair(4, 4));
    EXPECT_EQ(match->SpecialEffectBurstCount, 0);

    brust.calls.clear();
    Item* ghost2 = Put(2, 3, ItemType::Ghost, ColorType::None);
    Item* bomb = Put(2, 4, ItemType::Bomb, ColorType::RED);
    Swap(ghost2, bomb);
    abilities->Ability_Ghost(Cell(2, 3), nullptr, true);
    // Stops well before the partner's turn at 2.1 s, so the bomb is swapped for a plain piece
    // while the ghost is still at work. The later 1.5 s carries the run past that moment.
    RunSeconds(1.0f);
    Cell(2, 4)->GenItem(ItemType::Normal, ColorType::RED, false, false, false); // something replaced it
    RunSeconds(1.5f);
    for (const CellCall& c : brust.Of(CellCall::What::Brust))
        EXPECT_FALSE(c.x == 2 && c.y == 4) << "a different piece is not fired";
}

TEST_F(AbilityRules, EveryCombinationCopesWithAnEmptyCompletion)
{
    const std::pair<ItemType, ItemType> pairs[] = {
        {ItemType::Bomb, ItemType::Line_X},      {ItemType::Bomb, ItemType::Line_C},
        {ItemType::Bomb, ItemType::Bomb},        {ItemType::Butterfly, ItemType::Butterfly},
        {ItemType::Line_X, ItemType::Butterfly}, {ItemType::Bomb, ItemType::Butterfly},
        {ItemType::Rainbow, ItemType::Line_Y},   {ItemType::Rainbow, ItemType::Rainbow},
        {ItemType::Rainbow, ItemType::Normal},   {ItemType::Ghost, ItemType::Normal}};
    for (auto [ka, kb] : pairs)
    {
        // Repaints the whole board for each pair, so holes and converted pieces of the previous
        // round cannot affect the next one.
        Fill(ColorType::GREEN);
        Item* a = Put(4, 3, ka, ColorType::RED);
        Item* b = Put(4, 4, kb, ColorType::BLUE);
        Swap(a, b);
        const CombineChoice choice = ResolveCombine(ka, kb);
        // The runner is passed as the piece itself, picked by the resolver, and the completion is
        // empty. Each ability must test it before calling and still lower the SpecialEffect hold.
        abilities->StartCombine(choice.ability, choice.aRuns ? *a : *b, nullptr);
        RunSeconds(3.0f);
        EXPECT_FALSE(match->SpecialEffect) << ItemTypeName(ka) << " + " << ItemTypeName(kb);
    }
    // Direct calls outside the pair choice: a missing completion on a real cell, then missing
    // cells as well. None may leave the hold raised.
    abilities->Ability_JellyMon(Cell(1, 1), 1, nullptr);
    abilities->Ability_Rainbow(nullptr, nullptr);
    abilities->Ability_Ghost(nullptr, nullptr, false);
    RunSeconds(0.5f);
    EXPECT_FALSE(match->SpecialEffect);
}

} // namespace
} // namespace m3::test
