/*
 * Checks what the abilities do to the board over time: which cells they hit, in what order and
 * when, which effects and sounds they ask for, and that a completion callback arrives once. A
 * typical test places pieces, notes the start time, starts an ability, runs the engine long enough
 * for it to finish and compares the recorders' entries with expected cells and times. Table-driven
 * cases cover line walkers, bomb waves, the bonus cross and completion. Cells are written as
 * (column, row) with row 0 at the top, and waits that end between two frames may be up to a frame
 * late.
 */
#include "abilities/AbilityManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "abilities/AbilityFixture.h"

namespace m3::test
{
namespace
{

using Cells = std::vector<std::pair<int, int>>;
// Length of one engine step, matching the 60 steps a second that RunSeconds counts with; used as
// the allowed lateness of waits that end between two frames.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kEps = 1e-4;

// Adds queries for recorded hits; both keep order of arrival and repeated hits, so a cell hit
// twice shows up as two entries.
class AbilityManagerTest : public AbilityFixture
{
protected:
    // The cells hit (Brust) at the given cell, in order of arrival.
    [[nodiscard]] std::vector<CellCall> HitsAt(int x, int y) const
    {
        std::vector<CellCall> out;
        for (const CellCall& c : brust.Of(CellCall::What::Brust))
            if (c.x == x && c.y == y) out.push_back(c);
        return out;
    }
    [[nodiscard]] Cells HitCells() const
    {
        Cells out;
        for (const CellCall& c : brust.Of(CellCall::What::Brust))
            out.emplace_back(c.x, c.y);
        return out;
    }
};

// ---- Line walkers ----------------------------------------------------------------------------------------------

enum class Shot
{
    LineX,
    LineY,
    Cross,
};

struct WalkerCase
{
    const char* name;
    Shot shot;
    int x, y;
    Cells spirals;
    Cells trees;
    Cells holes;
    std::vector<Cells> walkers; // each walker's cells in order; together they are every cell hit
};
void PrintTo(const WalkerCase& c, std::ostream* os) { *os << c.name; }

class LineWalkers : public AbilityManagerTest, public ::testing::WithParamInterface<WalkerCase>
{
};

// Lists the cells a walker should hit from its first cell on, until it leaves the 9 by 9 grid or
// has stopAfter cells. Run(5, 4, 1, 0, 2) gives (5, 4) and (6, 4). The default of 99 is above the
// 9 cells a straight run can hold, so it sets no limit.
Cells Run(int fromX, int fromY, int dx, int dy, int stopAfter = 99)
{
    Cells out;
    for (int x = fromX, y = fromY; x >= 0 && x < 9 && y >= 0 && y < 9 && static_cast<int>(out.size()) < stopAfter;
         x += dx, y += dy)
        out.emplace_back(x, y);
    return out;
}

// Walkers run side by side, so their hits interleave; the test therefore checks times along each
// walker by itself and afterwards compares the whole set of cells regardless of order.
TEST_P(LineWalkers, HitEachCellInOrderOneDelayApart)
{
    const WalkerCase& c = GetParam();
    for (auto [x, y] : c.spirals)
        Put(x, y, ItemType::Spiral, ColorType::None);
    for (auto [x, y] : c.trees)
        PutPanel<S_TreePanel>(x, y, PanelType::S_Tree);
    for (auto [x, y] : c.holes)
        PutPanel<EmptyPanel>(x, y, PanelType::Default_Empty);
    Board* start = Cell(c.x, c.y);
    const double t0 = Now();
    switch (c.shot)
    {
    case Shot::LineX:
        abilities->Ability_LineX(start, ColorType::BLUE);
        break;
    case Shot::LineY:
        abilities->Ability_LineY(start, ColorType::BLUE);
        break;
    case Shot::Cross:
        abilities->Ability_Cross(start, ColorType::BLUE);
        break;
    }
    // Long enough for the longest diagonal walk: seven gaps of 0.0849 s plus at most one frame
    // each come to about 0.71 s.
    RunSeconds(1.5f);

    // The diagonal delay is 0.06 times the square root of two, as a diagonal step covers that much
    // more distance than a straight one.
    const double delay = c.shot == Shot::Cross ? 0.08485281 : AbilityManager::SerialBrustDelay;
    Cells expected;
    for (const Cells& walker : c.walkers)
    {
        double previous = t0;
        for (std::size_t k = 0; k < walker.size(); ++k)
        {
            const auto [x, y] = walker[k];
            const std::vector<CellCall> hits = HitsAt(x, y);
            // Exactly one hit also proves that two walkers do not share a cell; the assert stops
            // before hits[0] could be read from an empty list.
            ASSERT_EQ(hits.size(), 1u) << c.name << ": cell " << x << "," << y;
            const CellCall& hit = hits[0];
            EXPECT_TRUE(hit.rangebrust && hit.sound && !hit.comboscore && hit.delay == 0.0f) << c.name;
            if (k == 0)
                EXPECT_NEAR(hit.time, t0, kEps) << c.name << ": the first cell is hit at once";
            else
            {
                // The gap may be longer than the delay but not shorter, as a walker moves on at
                // the first frame after its wait ends. For the cross that is 0.0849 up to about
                // 0.1015 s.
                EXPECT_GE(hit.time - previous, delay - kEps) << c.name << ": cell " << x << "," << y;
                EXPECT_LE(hit.time - previous, delay + kFrame + kEps) << c.name << ": cell " << x << "," << y;
            }
            previous = hit.time;
            expected.emplace_back(x, y);
        }
    }
    // Order was checked above, so both lists are sorted for a plain comparison; repeats survive
    // sorting, so an extra hit on a listed cell fails too.
    Cells actual = HitCells();
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected) << c.name << ": no other cell is hit, the piece's own cell included";

    // A spiral that stops a walker shows one Special effect, while trees and grid edges show none.
    // Pairing by index works here because no case has more than one spiral.
    const std::vector<EffectCall> stops = effects.Named("Special");
    ASSERT_EQ(stops.size(), c.spirals.size()) << c.name;
    for (std::size_t i = 0; i < stops.size(); ++i)
        EXPECT_NEAR(stops[i].pos.x, static_cast<float>(c.spirals[i].first) * kPitch, 1e-4f) << c.name;
    EXPECT_EQ(std::count(sound.clips.begin(), sound.clips.end(), "line"), 1) << c.name;
}

// A blocking cell is itself hit and is the last of its walker: with the spiral at (6, 4) the right
// walker covers (5, 4) and (6, 4) and leaves out (7, 4) and (8, 4). The hole at (2, 4) is
// different: its walker hits it and carries on to (0, 4). Shots from an edge or corner list fewer
// walkers, as those that would start outside the grid hit nothing.
INSTANTIATE_TEST_SUITE_P(
    Ability, LineWalkers,
    ::testing::Values(
        WalkerCase{"row_centre", Shot::LineX, 4, 4, {}, {}, {}, {Run(3, 4, -1, 0), Run(5, 4, 1, 0)}},
        WalkerCase{"row_left_edge", Shot::LineX, 0, 3, {}, {}, {}, {Run(1, 3, 1, 0)}},
        WalkerCase{"row_right_edge", Shot::LineX, 8, 8, {}, {}, {}, {Run(7, 8, -1, 0)}},
        WalkerCase{"column_top_edge", Shot::LineY, 2, 0, {}, {}, {}, {Run(2, 1, 0, 1)}},
        WalkerCase{"column_centre", Shot::LineY, 5, 4, {}, {}, {}, {Run(5, 3, 0, -1), Run(5, 5, 0, 1)}},
        WalkerCase{"row_stops_at_spiral", Shot::LineX, 4, 4, {{6, 4}}, {}, {}, {Run(3, 4, -1, 0), Run(5, 4, 1, 0, 2)}},
        WalkerCase{"column_stops_at_tree", Shot::LineY, 4, 4, {}, {{4, 2}}, {}, {Run(4, 3, 0, -1, 2), Run(4, 5, 0, 1)}},
        WalkerCase{"row_crosses_a_hole", Shot::LineX, 4, 4, {}, {}, {{2, 4}}, {Run(3, 4, -1, 0), Run(5, 4, 1, 0)}},
        WalkerCase{"cross_centre",
                   Shot::Cross,
                   4,
                   4,
                   {},
                   {},
                   {},
                   {Run(3, 3, -1, -1), Run(5, 3, 1, -1), Run(3, 5, -1, 1), Run(5, 5, 1, 1)}},
        WalkerCase{"cross_corner", Shot::Cross, 0, 0, {}, {}, {}, {Run(1, 1, 1, 1)}},
        WalkerCase{"cross_right_edge", Shot::Cross, 8, 2, {}, {}, {}, {Run(7, 1, -1, -1), Run(7, 3, -1, 1)}},
        WalkerCase{"cross_stops_at_spiral",
                   Shot::Cross,
                   4,
                   4,
                   {{2, 6}},
                   {},
                   {},
                   {Run(3, 3, -1, -1), Run(5, 3, 1, -1), Run(3, 5, -1, 1, 2), Run(5, 5, 1, 1)}}),
    [](const ::testing::TestParamInfo<WalkerCase>& info) { return std::string(info.param.name); });

TEST_F(AbilityManagerTest, LineFromJamCellSpreadsJamUntilACellRefusesIt)
{
    // Jam starts from the cell the shot leaves, so the flag is set on (4, 4) before the call.
    Cell(4, 4)->IsJamBoard = true;
    // (7, 4) is missing from the list, which puts a gap in front of (8, 4).
    brust.jamAccepting = {Cell(5, 4)->Index(), Cell(6, 4)->Index(), Cell(8, 4)->Index()};
    abilities->Ability_LineX(Cell(4, 4), ColorType::RED);
    RunSeconds(1.0f);

    Cells jam;
    for (const CellCall& c : brust.Of(CellCall::What::Jam))
        if (c.y == 4 && c.x > 4) jam.emplace_back(c.x, c.y);
    // (7, 4) refuses: it is still tried, then the trail is off, so (8, 4) gets none although it could take it.
    EXPECT_EQ(jam, (Cells{{5, 4}, {6, 4}, {7, 4}}));
}

TEST_F(AbilityManagerTest, LineFromPlainCellSpreadsNoJam)
{
    // (5, 4) would take jam, so an empty record shows that the start cell decides whether a trail
    // begins.
    brust.jamAccepting = {Cell(5, 4)->Index()};
    abilities->Ability_LineX(Cell(4, 4), ColorType::RED);
    RunSeconds(1.0f);
    EXPECT_TRUE(brust.Of(CellCall::What::Jam).empty());
}

// The two walkers differ in row and in the last argument of BigShot_Dir. With true, the second
// cell follows the first after a single frame and the next gap is the full 0.06 s; with false the
// full delay applies from the first gap.
TEST_F(AbilityManagerTest, WideWalkerWaitsOneFrameAfterItsFirstCell)
{
    abilities->StartRoutine(abilities->BigShot_Dir(Cell(0, 2), SQR_DIR::RIGHT, 0.06f, false, true));
    abilities->StartRoutine(abilities->BigShot_Dir(Cell(0, 3), SQR_DIR::RIGHT, 0.06f, false, false));
    RunSeconds(1.0f);
    const double t1Fast = HitsAt(1, 2).at(0).time;
    const double t2Fast = HitsAt(2, 2).at(0).time;
    const double t1Slow = HitsAt(1, 3).at(0).time;
    EXPECT_NEAR(t1Fast - HitsAt(0, 2).at(0).time, kFrame, kEps);
    EXPECT_GE(t2Fast - t1Fast, 0.06 - kEps);
    EXPECT_GE(t1Slow - HitsAt(0, 3).at(0).time, 0.06 - kEps);
}

TEST_F(AbilityManagerTest, WalkerFromOutsideTheGridHitsNothing)
{
    // A null start cell must end the routine without a hit.
    abilities->StartRoutine(abilities->Shot_Dir(nullptr, SQR_DIR::LEFT, 0.06f, true));
    abilities->Ability_LineX(Cell(0, 0), ColorType::RED); // its left walker starts outside
    RunSeconds(1.0f);
    // The right walker covers columns 1 to 8, so a hit in column 0 could come from a walker that
    // started wrongly or from the start cell itself.
    for (const CellCall& c : brust.Of(CellCall::What::Brust))
        EXPECT_GT(c.x, 0);
}

// ---- Bomb ------------------------------------------------------------------------------------------------------

struct BombCase
{
    const char* name;
    int x, y, range;
    bool effect;
    std::vector<Cells> waves; // list order within each wave
};
void PrintTo(const BombCase& c, std::ostream* os) { *os << c.name; }

class BombWaves : public AbilityManagerTest, public ::testing::WithParamInterface<BombCase>
{
};

TEST_P(BombWaves, HitRingsThenTipsAfterTheBlast)
{
    const BombCase& c = GetParam();
    Item* bomb = Put(c.x, c.y, ItemType::Bomb, ColorType::GREEN);
    int completions = 0;
    double completedAt = -1.0;
    const double t0 = Now();
    // The callback notes how often and when it runs; it is expected with the blast, not after the
    // last wave.
    abilities->Ability_Bomb(Cell(c.x, c.y), bomb, c.range, c.effect,
                            [&]
                            {
                                ++completions;
                                completedAt = Now();
                            });
    RunSeconds(2.0f);

    // With its effect the bomb waits 0.6 s before the first wave; without, the first wave comes at
    // the start.
    const double blast = t0 + (c.effect ? 0.6 : 0.0);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt, blast, kFrame + kEps);
    Cells expected;
    for (const Cells& wave : c.waves)
        expected.insert(expected.end(), wave.begin(), wave.end());
    // Compared unsorted, so the order inside a wave and the order of the waves both count.
    EXPECT_EQ(HitCells(), expected) << c.name;
    std::size_t i = 0;
    const std::vector<CellCall> hits = brust.Of(CellCall::What::Brust);
    // Walks the flat list of hits alongside the nested waves: i runs on across waves while w gives
    // the time, blast plus 0.1 s per wave, so a third wave is due 0.2 s after the blast. The bound
    // on i keeps a short hit list from being overrun.
    for (std::size_t w = 0; w < c.waves.size(); ++w)
        for (std::size_t k = 0; k < c.waves[w].size() && i < hits.size(); ++k, ++i)
        {
            EXPECT_NEAR(hits[i].time, blast + 0.1 * static_cast<double>(w), kFrame + kEps) << c.name << " wave " << w;
            EXPECT_TRUE(hits[i].rangebrust && hits[i].sound && !hits[i].comboscore) << c.name;
        }
    EXPECT_EQ(effects.Named("Sign").size(), c.effect ? 1u : 0u) << c.name;
    EXPECT_EQ(effects.Named("Piece").size(), c.effect ? 1u : 0u) << c.name;
    EXPECT_EQ(effects.Named("Bomb").size(), 1u) << c.name;
    EXPECT_EQ(std::count(sound.clips.begin(), sound.clips.end(), "bomb"), 1) << c.name;
}

// The waves are square rings from the inside out, then four tips one cell beyond the last ring, in
// the order up, down, left, right. At (1, 4) with range 2 the second ring would have 16 cells;
// five lie in column -1, which leaves 11, and the left tip at (-2, 4) drops out too, which leaves
// three. The bomb's own cell is in no wave.
INSTANTIATE_TEST_SUITE_P(
    Ability, BombWaves,
    ::testing::Values(
        BombCase{"centre",
                 4,
                 4,
                 1,
                 true,
                 {{{3, 3}, {4, 3}, {5, 3}, {3, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}}, {{4, 2}, {4, 6}, {2, 4}, {6, 4}}}},
        BombCase{"corner", 0, 0, 1, true, {{{1, 0}, {0, 1}, {1, 1}}, {{0, 2}, {2, 0}}}},
        BombCase{"bottom_edge_no_effect",
                 4,
                 8,
                 1,
                 false,
                 {{{3, 7}, {4, 7}, {5, 7}, {3, 8}, {5, 8}}, {{4, 6}, {2, 8}, {6, 8}}}},
        BombCase{"range_two_near_edge",
                 1,
                 4,
                 2,
                 false,
                 {{{0, 3}, {1, 3}, {2, 3}, {0, 4}, {2, 4}, {0, 5}, {1, 5}, {2, 5}},
                  {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {0, 6}, {1, 6}, {2, 6}, {3, 6}},
                  {{1, 1}, {1, 7}, {4, 4}}}}),
    [](const ::testing::TestParamInfo<BombCase>& info) { return std::string(info.param.name); });

// The bomb's own effects as one timeline: with its effect the piece flashes, the blast in the piece's tint follows
// 0.3 s later and the piece's burst 0.3 s after that; without, only the blast, at once.
TEST_F(AbilityManagerTest, BombEffectsFollowTheirTimelineWithThePiecesTint)
{
    // Inside this test the name hides the fixture's Step method, so frames are advanced through
    // RunSeconds.
    struct Step
    {
        std::string name;
        double at; // seconds after the start
        float size;
    };
    struct Case
    {
        std::string what;
        ColorType color;
        bool effect;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"green with effect", ColorType::GREEN, true, {{"Sign", 0.0, 1.0f}, {"Bomb", 0.3, 1.0f}, {"Piece", 0.6, 1.0f}}},
        {"blue without effect", ColorType::BLUE, false, {{"Bomb", 0.0, 1.0f}}},
    };
    for (const Case& c : cases)
    {
        effects.calls.clear();
        Item* bomb = Put(4, 4, ItemType::Bomb, c.color);
        const double t0 = Now();
        abilities->Ability_Bomb(Cell(4, 4), bomb, 1, c.effect, [] {});
        RunSeconds(1.5f);
        std::vector<EffectCall> own;
        for (const EffectCall& e : effects.calls)
            if (e.name == "Sign" || e.name == "Bomb" || e.name == "Piece") own.push_back(e);
        ASSERT_EQ(own.size(), c.steps.size()) << c.what;
        const eng::Color white{1.0f, 1.0f, 1.0f, 1.0f};
        const eng::Color tint = items->GetColor(c.color);
        for (std::size_t i = 0; i < own.size(); ++i)
        {
            const Step& want = c.steps[i];
            EXPECT_EQ(own[i].name, want.name) << c.what;
            EXPECT_NEAR(own[i].time - t0, want.at, kFrame + kEps) << c.what << " " << want.name;
            EXPECT_FLOAT_EQ(own[i].size, want.size) << c.what << " " << want.name;
            // Sign and Piece record the default white, so the tint is compared for the blast
            // alone.
            if (own[i].name != "Bomb") continue;
            EXPECT_EQ(own[i].tint, tint) << c.what;
            // White also means no tint, so if GetColor returned it the comparison above would
            // prove nothing.
            EXPECT_NE(own[i].tint, white) << c.what << ": a colour's tint must show";
        }
        if (c.effect)
        {
            EXPECT_EQ(effects.Named("Piece").front().color, c.color) << c.what;
        }
    }
}

TEST_F(AbilityManagerTest, BombOnJamCellSpreadsJamToEveryCellItHits)
{
    Item* bomb = Put(4, 4, ItemType::Bomb, ColorType::GREEN);
    Cell(4, 4)->IsJamBoard = true;
    abilities->Ability_Bomb(Cell(4, 4), bomb, 1, false, [] {});
    RunSeconds(1.0f);
    Cells jam;
    for (const CellCall& c : brust.Of(CellCall::What::Jam))
        jam.emplace_back(c.x, c.y);
    // The jam entries follow the same cells in the same order as the hits; 12 is the ring of 8
    // plus the 4 tips.
    EXPECT_EQ(jam, HitCells());
    EXPECT_EQ(jam.size(), 12u);
}

// ---- Bonus pieces ----------------------------------------------------------------------------------------------

TEST_F(AbilityManagerTest, BonusBombHitsTheExistingNeighboursAfterItsWait)
{
    Put(0, 4, ItemType::BonusBomb, ColorType::None);
    double completedAt = -1.0;
    int completions = 0;
    abilities->Ability_BonusBomb(Cell(0, 4), 1,
                                 [&]
                                 {
                                     ++completions;
                                     completedAt = Now();
                                 });
    EXPECT_TRUE(brust.calls.empty()) << "nothing is hit before the wait";
    RunSeconds(1.0f);
    // Order is up, down, left, right; the left neighbour of column 0 does not exist and is passed
    // over.
    EXPECT_EQ(HitCells(), (Cells{{0, 3}, {0, 5}, {1, 4}}));
    // Times are absolute because the clock has not moved before the start. The wait of 0.3 s is a
    // whole 18 frames, so no frame of lateness is allowed.
    for (const CellCall& c : brust.calls)
        EXPECT_NEAR(c.time, 0.3, kEps);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt, 0.3, kEps);
    ASSERT_EQ(effects.Named("Bomb").size(), 1u);
    EXPECT_FLOAT_EQ(effects.Named("Bomb")[0].size, 0.8f);
}

struct BonusCrossCase
{
    const char* name;
    int x, y;
    Cells diagonals;
};
void PrintTo(const BonusCrossCase& c, std::ostream* os) { *os << c.name; }

class BonusCrossHits : public AbilityManagerTest, public ::testing::WithParamInterface<BonusCrossCase>
{
};

// The diagonal hits are handed to Brust at once with a delay argument instead of being called
// later, so they are on record before the first frame. The ability's own cell gets four hits even
// in a corner, where a single diagonal exists.
TEST_P(BonusCrossHits, OwnCellFourTimesAtOnceAndDiagonalsLater)
{
    const BonusCrossCase& c = GetParam();
    Put(c.x, c.y, ItemType::BonusCross, ColorType::None);
    int completions = 0;
    abilities->Ability_BonusCross(Cell(c.x, c.y), [&] { ++completions; });
    EXPECT_EQ(completions, 1) << "completes at once, after scheduling its hits";
    const std::vector<CellCall> own = HitsAt(c.x, c.y);
    ASSERT_EQ(own.size(), 4u);
    for (const CellCall& h : own)
        EXPECT_EQ(h.delay, 0.0f);
    Cells diagonals;
    for (const CellCall& h : brust.Of(CellCall::What::Brust))
        if (h.x != c.x || h.y != c.y)
        {
            diagonals.emplace_back(h.x, h.y);
            // The square root of 0.06 is about 0.245 s.
            EXPECT_NEAR(h.delay, std::sqrt(0.06f), 1e-5f);
        }
    EXPECT_EQ(diagonals, c.diagonals);
    RunSeconds(0.5f);
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(effects.Named("LineC").size(), 1u);
    EXPECT_FLOAT_EQ(effects.Named("LineC")[0].size, 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Ability, BonusCrossHits,
                         ::testing::Values(BonusCrossCase{"centre", 4, 4, {{3, 3}, {5, 3}, {3, 5}, {5, 5}}},
                                           BonusCrossCase{"corner", 0, 0, {{1, 1}}},
                                           BonusCrossCase{"top_edge", 3, 0, {{2, 1}, {4, 1}}}),
                         [](const ::testing::TestParamInfo<BonusCrossCase>& info)
                         { return std::string(info.param.name); });

// ---- Line and cross combinations -------------------------------------------------------------------------------

TEST_F(AbilityManagerTest, LineLineReleasesBothThenShootsRowAndColumnThroughSwapB)
{
    // The dragged piece is vertical: the column takes its colour, the row the other piece's.
    Item* a = Put(3, 4, ItemType::Line_Y, ColorType::RED);
    Item* b = Put(4, 4, ItemType::Line_X, ColorType::BLUE);
    // A is the dragged piece and B the one whose cell becomes the centre of the row and column.
    Swap(a, b);
    double completedAt = -1.0;
    int completions = 0;
    abilities->Ability_LineLine(ColorType::RED,
                                [&]
                                {
                                    ++completions;
                                    completedAt = Now();
                                });
    EXPECT_FLOAT_EQ(a->GetObject().WorldPosition().z, -1.0f) << "the dragged piece comes in front";
    RunSeconds(0.2f);
    EXPECT_TRUE(brust.calls.empty());
    RunSeconds(1.5f);

    const std::vector<CellCall> releases = brust.Of(CellCall::What::Combine);
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(std::make_pair(releases[0].x, releases[0].y), std::make_pair(3, 4));
    EXPECT_EQ(std::make_pair(releases[1].x, releases[1].y), std::make_pair(4, 4));
    EXPECT_EQ(releases[0].partner, ItemType::None);
    EXPECT_NEAR(releases[0].time, 0.4, kEps);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt, 0.4, kEps);

    Cells hit = HitCells();
    std::sort(hit.begin(), hit.end());
    // The row and column through (4, 4) without that cell, 8 + 8 = 16. A's cell (3, 4) is on the
    // row and so is hit as well as released.
    Cells expected;
    for (int i = 0; i < 9; ++i)
    {
        if (i != 4) expected.emplace_back(i, 4);
        if (i != 4) expected.emplace_back(4, i);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hit, expected);
    ASSERT_EQ(effects.Named("LineX").size(), 1u);
    ASSERT_EQ(effects.Named("LineY").size(), 1u);
    EXPECT_EQ(effects.Named("LineX")[0].color, ColorType::BLUE);
    EXPECT_EQ(effects.Named("LineY")[0].color, ColorType::RED);
    // The effect sits at B's column, x 2.88, not at A's 2.16.
    EXPECT_NEAR(effects.Named("LineX")[0].pos.x, 4 * kPitch, 1e-4f);
}

TEST_F(AbilityManagerTest, LineLineWithHorizontalDraggedPieceGivesTheRowItsColour)
{
    Item* a = Put(4, 3, ItemType::Line_X, ColorType::YELLOW);
    Item* b = Put(4, 4, ItemType::Line_Y, ColorType::GREEN);
    Swap(a, b);
    abilities->Ability_LineLine(ColorType::YELLOW, [] {});
    RunSeconds(0.5f);
    EXPECT_EQ(effects.Named("LineX").at(0).color, ColorType::YELLOW);
    EXPECT_EQ(effects.Named("LineY").at(0).color, ColorType::GREEN);
}

TEST_F(AbilityManagerTest, CrossLineShootsRowColumnAndDiagonalsWithTheLineColour)
{
    Item* a = Put(2, 2, ItemType::Line_X, ColorType::PURPLE);
    Item* b = Put(2, 3, ItemType::Line_C, ColorType::ORANGE);
    Swap(a, b);
    int completions = 0;
    abilities->Ability_CrossLine(ColorType::ORANGE, [&] { ++completions; });
    EXPECT_FLOAT_EQ(b->GetObject().WorldPosition().z, -1.0f) << "the cross piece grows over the line piece";
    EXPECT_FLOAT_EQ(a->GetObject().WorldPosition().z, 0.0f);
    RunSeconds(2.0f);
    EXPECT_EQ(completions, 1);
    // B holds the cross, so the lines take A's colour; the diagonals keep the cross's own.
    EXPECT_EQ(effects.Named("LineX").at(0).color, ColorType::PURPLE);
    EXPECT_EQ(effects.Named("LineY").at(0).color, ColorType::PURPLE);
    EXPECT_EQ(effects.Named("LineC").at(0).color, ColorType::ORANGE);
    Cells hit = HitCells();
    // Of the 12 diagonal cells 2 lie up-left of (2, 3), 3 up-right, 2 down-left and 5 down-right.
    // The lines meet in the centre alone, which is left out, so no cell is counted twice.
    EXPECT_EQ(hit.size(), 8u + 8u + 12u) << "row, column and both diagonals through (2, 3)";
    EXPECT_EQ(std::count(hit.begin(), hit.end(), std::make_pair(2, 3)), 0);
}

TEST_F(AbilityManagerTest, CombinationWithoutItsSwappedPiecesCompletesAtOnce)
{
    int completions = 0;
    abilities->Ability_LineLine(ColorType::RED, [&] { ++completions; });
    abilities->Ability_CrossLine(ColorType::RED, [&] { ++completions; });
    // A leftover swap of an older gesture (pieces far apart, or not the kinds combined) is never burst.
    Swap(Put(0, 0, ItemType::Line_X), Put(5, 5, ItemType::Line_Y));
    abilities->Ability_LineLine(ColorType::RED, [&] { ++completions; });
    Swap(Put(2, 2, ItemType::Bomb), Put(2, 3, ItemType::Line_C));
    abilities->Ability_CrossLine(ColorType::RED, [&] { ++completions; });
    // Counted before a frame runs and again after a second: the callbacks come inside the calls
    // and do not come again.
    EXPECT_EQ(completions, 4);
    RunSeconds(1.0f);
    EXPECT_EQ(completions, 4);
    EXPECT_TRUE(brust.calls.empty());
}

// ---- Completion contract ---------------------------------------------------------------------------------------

struct CompletionCase
{
    const char* name;
    std::function<void(AbilityManager&, Item* a, AbilityCallback)> start;
    ItemType kindA;
    ItemType kindB;
};
void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

class CompletionOnce : public AbilityManagerTest, public ::testing::WithParamInterface<CompletionCase>
{
};

// Whatever its length, an ability must report its end once: a missing call would leave a waiting
// caller stuck and a second one would make it go on twice.
TEST_P(CompletionOnce, ArrivesExactlyOnce)
{
    const CompletionCase& c = GetParam();
    // Adjacent cells, as the combinations refuse pieces that are far apart; for the single-piece
    // abilities the second piece is a bystander.
    Item* a = Put(3, 3, c.kindA, ColorType::RED);
    Item* b = Put(4, 3, c.kindB, ColorType::BLUE);
    Swap(a, b);
    int completions = 0;
    c.start(*abilities, a, [&] { ++completions; });
    RunSeconds(3.0f);
    EXPECT_EQ(completions, 1) << c.name;
}

// cross_line uses two Line_C pieces, so neither side is a straight line, a pairing the colour test
// above does not cover.
INSTANTIATE_TEST_SUITE_P(Ability, CompletionOnce,
                         ::testing::Values(CompletionCase{"bomb_effect",
                                                          [](AbilityManager& m, Item* a, AbilityCallback cb)
                                                          { m.Ability_Bomb(a->m_Board, a, 1, true, std::move(cb)); },
                                                          ItemType::Bomb, ItemType::Normal},
                                           CompletionCase{"bomb_plain",
                                                          [](AbilityManager& m, Item* a, AbilityCallback cb)
                                                          { m.Ability_Bomb(a->m_Board, a, 2, false, std::move(cb)); },
                                                          ItemType::Bomb, ItemType::Normal},
                                           CompletionCase{"bonus_bomb",
                                                          [](AbilityManager& m, Item* a, AbilityCallback cb)
                                                          { m.Ability_BonusBomb(a->m_Board, 1, std::move(cb)); },
                                                          ItemType::BonusBomb, ItemType::Normal},
                                           CompletionCase{"bonus_cross",
                                                          [](AbilityManager& m, Item* a, AbilityCallback cb)
                                                          { m.Ability_BonusCross(a->m_Board, std::move(cb)); },
                                                          ItemType::BonusCross, ItemType::Normal},
                                           CompletionCase{"line_line",
                                                          [](AbilityManager& m, Item*, AbilityCallback cb)
                                                          { m.Ability_LineLine(ColorType::RED, std::move(cb)); },
                                                          ItemType::Line_X, ItemType::Line_Y},
                                           CompletionCase{"cross_line",
                                                          [](AbilityManager& m, Item*, AbilityCallback cb)
                                                          { m.Ability_CrossLine(ColorType::RED, std::move(cb)); },
                                                          ItemType::Line_C, ItemType::Line_C}),
                         [](const ::testing::TestParamInfo<CompletionCase>& info)
                         { return std::string(info.param.name); });

TEST_F(AbilityManagerTest, NoCombinationCompletesAtOnce)
{
    Item* piece = Put(1, 1, ItemType::Line_X, ColorType::RED);
    int completions = 0;
    abilities->StartCombine(CombineAbility::None, *piece, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(brust.calls.empty());
}

// A caller may pass no callback; completion then has to be skipped, not called.
TEST_F(AbilityManagerTest, EmptyCallbacksAreSkipped)
{
    Item* bomb = Put(4, 4, ItemType::Bomb, ColorType::GREEN);
    Put(2, 2, ItemType::BonusBomb, ColorType::None);
    abilities->Ability_Bomb(Cell(4, 4), bomb, 1, false, nullptr);
    abilities->Ability_BonusBomb(Cell(2, 2), 1, nullptr);
    abilities->Ability_BonusCross(Cell(6, 6), nullptr);
    abilities->Ability_Bomb(nullptr, nullptr, 1, true, nullptr);
    RunSeconds(1.0f);
    EXPECT_FALSE(brust.calls.empty()) << "the abilities still ran";
}

// ---- Shake and lead-ins ----------------------------------------------------------------------------------------

TEST_F(AbilityManagerTest, ShakeJittersEverySpriteForSixFramesThenResets)
{
    Item* p = Put(1, 1, ItemType::Normal, ColorType::RED);
    Item* q = Put(7, 7, ItemType::Normal, ColorType::BLUE);
    eng::Object& spriteP = p->m_SpriteRender->GetObject();
    eng::Object& spriteQ = q->m_SpriteRender->GetObject();
    // Gives the sprite a depth of its own to show that the shake moves x and y and leaves z.
    spriteP.SetLocalPosition({0.0f, 0.0f, 0.3f});
    // Frame 1 draws: x sign minus, x 0.04, y sign plus, y 0.03 — from the effects' source, not the play's.
    eng::ScriptedRandom effectRandom;
    PlayContext::For(scene).SetEffectRandom(&effectRandom);
    effectRandom.PushInt(1);
    effectRandom.PushFloat(0.04f);
    effectRandom.PushInt(0);
    effectRandom.PushFloat(0.03f);
    random.PushInt(5); // a play draw waiting: the shake must leave it alone
    // The first offset is applied inside the call, which is why it can be read before a step.
    abilities->Shake(0.05f);
    EXPECT_FLOAT_EQ(spriteP.LocalPosition().x, -0.04f);
    EXPECT_FLOAT_EQ(spriteP.LocalPosition().y, 0.03f);
    EXPECT_FLOAT_EQ(spriteP.LocalPosition().z, 0.3f) << "depth is kept";
    EXPECT_EQ(spriteQ.LocalPosition().x, spriteP.LocalPosition().x) << "one offset for every piece";
    // The five further frames have no scripted draws, so the checks take the size of the offset in
    // x, between 0.02 and the requested 0.05, with either sign.
    for (int frame = 2; frame <= 6; ++frame)
    {
        Step();
        const float x = std::fabs(spriteP.LocalPosition().x);
        EXPECT_TRUE(x >= 0.02f - 1e-6f && x <= 0.05f + 1e-6f) << "frame " << frame;
    }
    // The seventh frame ends the shake and puts x and y back to zero.
    Step();
    EXPECT_EQ(spriteP.LocalPosition(), (eng::Vec3{0.0f, 0.0f, 0.3f}));
    EXPECT_EQ(spriteQ.LocalPosition(), (eng::Vec3{}));
    EXPECT_EQ(random.Range(0, 10), 5); // the play's next draw is still the one it was going to get
    // effectRandom is local to this test and the scene outlives it, so the context must let go of
    // the pointer here.
    PlayContext::For(scene).SetEffectRandom(nullptr);
}

TEST_F(AbilityManagerTest, StartCombineEffectPushesThePiecesApartAlongTheSwap)
{
    // The swap has already stacked A onto B's spot; their cells give the direction.
    Item* a = Put(5, 2, ItemType::Line_X, ColorType::RED);
    Item* b = Put(4, 2, ItemType::Bomb, ColorType::BLUE);
    // With both pieces on one spot their positions give no direction, so the result depends on the
    // cells: column 5 against column 4.
    a->GetObject().SetWorldPosition(b->GetObject().WorldPosition());
    const eng::Vec3 start = b->GetObject().WorldPosition();
    abilities->StartCombineEffect(a, b, 1.5f, 0.5f, 2);
    EXPECT_EQ(effects.Named("Combine").size(), 2u);
    RunSeconds(0.5f);
    // From 2.88, A goes to 3.38 and B to 2.38.
    EXPECT_NEAR(a->GetObject().WorldPosition().x, start.x + 0.5f, 1e-3f) << "A, right of B, moves right";
    EXPECT_NEAR(b->GetObject().WorldPosition().x, start.x - 0.5f, 1e-3f);
    EXPECT_NEAR(a->GetObject().WorldPosition().z, -1.0f, 1e-4f);
    EXPECT_NEAR(a->GetObject().LocalScale().x, 1.5f, 1e-3f);

    // Both return to the shared spot, not to their own cells: A ends at B's x, where it stood when
    // the effect began.
    abilities->EndCombineEffect(a, b, 1.0f);
    RunSeconds(0.5f);
    EXPECT_NEAR(a->GetObject().WorldPosition().x, start.x, 1e-3f);
    EXPECT_NEAR(b->GetObject().WorldPosition().x, start.x, 1e-3f);
    EXPECT_EQ(std::count(sound.clips.begin(), sound.clips.end(), "swish"), 1);
}

// Rows count downwards and world y upwards, so the piece in the higher row number has to lose
// height: A goes from -4.32 to -4.62 and B from -3.60 to -3.30.
TEST_F(AbilityManagerTest, StartCombineEffectVerticalSwapMovesTheLowerPieceDown)
{
    Item* a = Put(3, 6, ItemType::Line_C, ColorType::RED); // lower on the board
    Item* b = Put(3, 5, ItemType::Line_Y, ColorType::BLUE);
    const float ay = a->GetObject().WorldPosition().y;
    const float by = b->GetObject().WorldPosition().y;
    abilities->StartCombineEffect(a, b, 1.0f, 0.3f, 0);
    RunSeconds(0.5f);
    EXPECT_NEAR(a->GetObject().WorldPosition().y, ay - 0.3f, 1e-3f);
    EXPECT_NEAR(b->GetObject().WorldPosition().y, by + 0.3f, 1e-3f);
}

TEST_F(AbilityManagerTest, CombineEffectGrowsTheFirstPieceOverTheSecond)
{
    Item* a = Put(3, 3, ItemType::Line_X, ColorType::RED);
    Item* b = Put(3, 4, ItemType::Line_X, ColorType::BLUE);
    abilities->CombineEffect(a, b, 1.0f);
    RunSeconds(0.4f);
    EXPECT_NEAR(a->GetObject().LocalScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(b->GetObject().LocalScale().x, 0.5f, 1e-3f);
    abilities->CombineEffect(nullptr, b, 1.0f); // a missing piece is skipped
}

TEST_F(AbilityManagerTest, InstanceIsTheCurrentScenesManager)
{
    EXPECT_EQ(AbilityManager::Instance(), abilities);
    eng::Scene other;
    SceneContext otherContext{other};
    {
        // The inner binding makes the empty scene current for this block; at its end the fixture's
        // binding counts again, as the last check shows.
        SceneContext::Bind bound{otherContext};
        EXPECT_EQ(AbilityManager::Instance(), nullptr);
    }
    EXPECT_EQ(AbilityManager::Instance(), abilities);
}

} // namespace
} // namespace m3::test
