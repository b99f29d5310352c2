/*
 * Bursts and combines special pieces on the fixture's board and checks when their completion runs,
 * what the recorders `effects`, `brust` and `reports` collect, and how goals are counted. A piece
 * is placed with Put and started through Brust, CombineBrust or MissionApply; time then moves with
 * RunSeconds, so a check made before that call sees just what happened at once. Burst timing and
 * goal lists come from tables, while the single tests cover colour, cell holding, swaps, pooling
 * and the glow.
 */
#include "abilities/SpecialPieces.h"

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "abilities/AbilityFixture.h"
#include "engine/particles/ParticleEmitter.h"

namespace m3::test
{
namespace
{

// Half of this is the tolerance for completion times: a bomb due at 0.6 s may complete between
// about 0.592 and 0.608 s, so being one frame early or late fails.
constexpr double kFrame = 1.0 / 60.0;

class SpecialPiecesTest : public AbilityFixture
{
protected:
    // Goal reports in the order they arrive. The tests compare the whole list, so order and
    // repeats count.
    std::vector<std::pair<MissionType, MissionKind>> reports;

    void SetUp() override
    {
        // The base set-up has to run first, because the next line already dereferences
        // `abilities`.
        AbilityFixture::SetUp();
        abilities->missionApply = [this](eng::Object&, MissionType type, MissionKind kind)
        { reports.emplace_back(type, kind); };
    }
};

// ---- Burst of each kind ----------------------------------------------------------------------------------------

struct BurstCase
{
    ItemType kind;
    double completesAt;      // seconds after the burst
    // The null case is checked too: such a kind must leave `effects` empty for the whole run.
    const char* firstEffect; // what the ability shows first; null = nothing
    // Line_C's 16 is the sum of the 8 that Line_X and Line_Y hit on their own.
    int cellsHit;            // cells the ability hits within two seconds (the piece at (4, 4))
};
// GoogleTest finds this overload by argument lookup and prints the kind's name for a failing row
// instead of the raw bytes of the struct.
void PrintTo(const BurstCase& c, std::ostream* os) { *os << ItemTypeName(c.kind); }

class SpecialBurst : public SpecialPiecesTest, public ::testing::WithParamInterface<BurstCase>
{
};

TEST_P(SpecialBurst, StartsItsAbilityAndCompletesOnce)
{
    // The callback counts its calls instead of setting a flag, so a second completion shows up.
    // `completedAt` starts at -1, a time no row expects, so a burst that does not complete fails
    // the time check as well.
    const BurstCase& c = GetParam();
    Item* piece = Put(4, 4, c.kind, ColorType::GREEN);
    int completions = 0;
    double completedAt = -1.0;
    piece->Brust(
        [&]
        {
            ++completions;
            completedAt = Now();
        });
    // Two seconds outlast the slowest row, Rainbow at 1.8 s, and leave time for a wrong second
    // completion or a late hit to be recorded.
    RunSeconds(2.0f);
    EXPECT_EQ(completions, 1) << ItemTypeName(c.kind);
    EXPECT_NEAR(completedAt, c.completesAt, kFrame / 2) << ItemTypeName(c.kind);
    if (c.firstEffect)
    {
        // A fatal check, because front() on an empty list is undefined behaviour.
        ASSERT_FALSE(effects.calls.empty()) << ItemTypeName(c.kind);
        EXPECT_EQ(effects.calls.front().name, c.firstEffect) << ItemTypeName(c.kind);
        EXPECT_NEAR(effects.calls.front().pos.x, 4 * kPitch, 1e-4f);
    }
    else
    {
        EXPECT_TRUE(effects.calls.empty()) << ItemTypeName(c.kind);
    }
    // This counts recorded calls and not distinct cells, so hitting one cell twice would also
    // break the number.
    EXPECT_EQ(static_cast<int>(brust.Of(CellCall::What::Brust).size()), c.cellsHit) << ItemTypeName(c.kind);
}

// The kind's name becomes the test's name. GoogleTest wants these names unique, so a second row
// for the same kind would need another naming scheme.
INSTANTIATE_TEST_SUITE_P(
    Pieces, SpecialBurst,
    ::testing::Values(BurstCase{ItemType::Line_X, 0.0, "LineX", 8}, BurstCase{ItemType::Line_Y, 0.0, "LineY", 8},
                      BurstCase{ItemType::Line_C, 0.0, "LineC", 16}, BurstCase{ItemType::Bomb, 0.6, "Sign", 12},
                      BurstCase{ItemType::BonusBomb, 0.3, "Bomb", 4}, BurstCase{ItemType::BonusCross, 0.0, "LineC", 8},
                      // The butterfly's burst completes at once while its copy flies to the only piece there is.
                      BurstCase{ItemType::Butterfly, 0.0, nullptr, 1},
                      // No piece of the drawn colour: the timeline still runs, 0.5 s grow, 1 s bolts, 0.3 s shrink.
                      BurstCase{ItemType::Rainbow, 1.8, "RainbowBrust", 0},
                      // No plain piece to haunt: 0.4 s grow, 0.8 s wait, 0.3 s shrink.
                      BurstCase{ItemType::Ghost, 1.5, nullptr, 0}),
    [](const ::testing::TestParamInfo<BurstCase>& info) { return std::string(ItemTypeName(info.param.kind)); });

TEST_F(SpecialPiecesTest, LineShotTakesThePiecesColour)
{
    // No time passes between the burst and the checks: the line shot has to appear within the
    // Brust call itself.
    Put(2, 6, ItemType::Line_Y, ColorType::PURPLE)->Brust([] {});
    ASSERT_EQ(effects.Named("LineY").size(), 1u);
    EXPECT_EQ(effects.Named("LineY")[0].color, ColorType::PURPLE);
}

TEST_F(SpecialPiecesTest, RainbowHoldsItsCellAgainstFallingUntilItCompletes)
{
    Item* rainbow = Put(3, 3, ItemType::Rainbow, ColorType::None);
    bool heldAtCompletion = false;
    // The flag is sampled inside the callback, because a look after the run could not tell whether
    // the cell was let go before or after the completion. A release before it would leave
    // `heldAtCompletion` false.
    rainbow->Brust([&] { heldAtCompletion = Cell(3, 3)->IsDropAnim; });
    EXPECT_TRUE(Cell(3, 3)->IsDropAnim);
    RunSeconds(2.0f);
    EXPECT_TRUE(heldAtCompletion);
    EXPECT_FALSE(Cell(3, 3)->IsDropAnim) << "released right after its completion";
}

TEST_F(SpecialPiecesTest, SpecialWithoutAbilityManagerStillCompletes)
{
    Item* bomb = Put(1, 1, ItemType::Bomb, ColorType::RED);
    Item* line = Put(2, 2, ItemType::Line_X, ColorType::RED);
    // The pieces are placed while the manager still exists; the Step then gives the scene a frame
    // to finish the destruction before they burst.
    scene.Destroy(abilities->GetObject());
    Step();
    int completions = 0;
    bomb->Brust([&] { ++completions; });
    line->CombineBrust(ItemType::Line_Y, [&] { ++completions; });
    // Checked without running time on: with no manager there is no timeline to wait for, so both
    // callbacks must have run inside their calls.
    EXPECT_EQ(completions, 2);
}

// ---- Combination from the running piece ------------------------------------------------------------------------

TEST_F(SpecialPiecesTest, LinePieceCombinedWithALineRunsLineLineFromSwapB)
{
    // Both pieces are horizontal, yet the pair has to fire one row and one column. The cells share
    // column 4, so the row tells the centre: y is -5 * kPitch for Swap_B's cell and would be -4 *
    // kPitch for the other.
    Item* a = Put(4, 4, ItemType::Line_X, ColorType::RED);
    Item* b = Put(4, 5, ItemType::Line_X, ColorType::BLUE);
    Swap(a, b);
    ASSERT_TRUE(a->CheckCombine(ItemType::Line_X));
    int completions = 0;
    a->CombineBrust(ItemType::Line_X, [&] { ++completions; });
    EXPECT_EQ(a->m_Conbinetype, ItemType::Line_X);
    RunSeconds(1.0f);
    // One completion for the pair, although two shots were fired.
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(effects.Named("LineX").size(), 1u);
    ASSERT_EQ(effects.Named("LineY").size(), 1u);
    EXPECT_NEAR(effects.Named("LineX")[0].pos.y, -5 * kPitch, 1e-4f) << "centred on Swap_B's cell";
    EXPECT_EQ(effects.Named("LineX")[0].color, ColorType::RED) << "horizontal dragged piece colours the row";
    EXPECT_EQ(effects.Named("LineY")[0].color, ColorType::BLUE);
}

TEST_F(SpecialPiecesTest, PartnerTheKindDoesNotHandleCompletesAtOnce)
{
    Item* line = Put(4, 4, ItemType::Line_X, ColorType::RED);
    Item* butterfly = Put(6, 6, ItemType::Butterfly, ColorType::RED);
    EXPECT_FALSE(line->CheckCombine(ItemType::Bomb));
    int completions = 0;
    line->CombineBrust(ItemType::Bomb, [&] { ++completions; });
    butterfly->CombineBrust(ItemType::Line_X, [&] { ++completions; });
    // Counted before any time passes. The second of running that follows shows that no hit was
    // merely delayed.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(line->m_Conbinetype, ItemType::Bomb) << "the partner kind is stored all the same";
    RunSeconds(1.0f);
    EXPECT_TRUE(brust.calls.empty());
}

TEST_F(SpecialPiecesTest, GhostCombinesWithAnyPieceAndBurstsIt)
{
    Item* ghost = Put(4, 4, ItemType::Ghost, ColorType::None);
    Item* donut = Put(4, 3, ItemType::Donut, ColorType::None);
    // The ghost is passed second here, and the pairing is one-sided: the ghost accepts the donut
    // while the donut refuses the ghost.
    Swap(donut, ghost);
    EXPECT_TRUE(ghost->CheckCombine(ItemType::Donut));
    EXPECT_FALSE(donut->CheckCombine(ItemType::Ghost));
    int completions = 0;
    ghost->CombineBrust(ItemType::Donut, [&] { ++completions; });
    // The donut is no special, so it is hit at once and not kept for the end.
    const std::vector<CellCall> hits = brust.Of(CellCall::What::Brust);
    // The size check is fatal because hits[0] is read next. The hit must be on (4, 3), the donut's
    // cell, and carry the combo score flag.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(std::make_pair(hits[0].x, hits[0].y), std::make_pair(4, 3));
    EXPECT_TRUE(hits[0].comboscore);
    RunSeconds(2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(brust.Of(CellCall::What::Brust).size(), 1u) << "no plain piece for a ghost shot";
}

// ---- Goal reports ----------------------------------------------------------------------------------------------

struct MissionCase
{
    ItemType kind;
    ItemType combined;
    // Expected kinds in reporting order: the piece's own kind first, then the pair's. An empty
    // list means that nothing is reported.
    std::vector<MissionKind> kinds;
};
void PrintTo(const MissionCase& c, std::ostream* os) { *os << ItemTypeName(c.kind) << "+" << ItemTypeName(c.combined); }

class SpecialMissions : public SpecialPiecesTest, public ::testing::WithParamInterface<MissionCase>
{
};

TEST_P(SpecialMissions, ReportEachGoalKindOncePerUse)
{
    const MissionCase& c = GetParam();
    Item* piece = Put(0, 0, c.kind, ColorType::RED);
    // The partner is written straight into the field, so the report can be tested without starting
    // an ability. CombineBrust stores the same field in play.
    piece->m_Conbinetype = c.combined;
    piece->MissionApply();
    piece->MissionApply(); // a second report of the same burst counts nothing
    std::vector<std::pair<MissionType, MissionKind>> expected;
    for (MissionKind k : c.kinds)
        expected.emplace_back(MissionType::OrderS, k);
    EXPECT_EQ(reports, expected) << ItemTypeName(c.kind) << " with " << ItemTypeName(c.combined);
    // The same row also checks the static lookup, so the list and the reports made from it cannot
    // drift apart. Line_Y with Line_X, for example, gives Line and then Line_Line in both.
    const SpecialPieces::MissionKindList kinds = SpecialPieces::MissionKinds(c.kind, c.combined);
    EXPECT_EQ(std::vector<MissionKind>(kinds.begin(), kinds.end()), c.kinds);
}

using MK = MissionKind;
// A partner without a goal of its own adds nothing: Line_X with Butterfly reports Line alone, and
// Rainbow with Normal reports Rainbow alone.
INSTANTIATE_TEST_SUITE_P(
    Pieces, SpecialMissions,
    ::testing::Values(MissionCase{ItemType::Line_X, ItemType::None, {MK::Line}},
                      MissionCase{ItemType::Line_Y, ItemType::Line_X, {MK::Line, MK::Line_Line}},
                      MissionCase{ItemType::Line_X, ItemType::Butterfly, {MK::Line}},
                      MissionCase{ItemType::Line_C, ItemType::None, {MK::Cross}},
                      MissionCase{ItemType::Line_C, ItemType::Line_Y, {MK::Cross, MK::Cross_Line}},
                      MissionCase{ItemType::Line_C, ItemType::Line_C, {MK::Cross, MK::Cross_Cross}},
                      MissionCase{ItemType::Bomb, ItemType::None, {MK::Bomb}},
                      MissionCase{ItemType::Bomb, ItemType::Line_X, {MK::Bomb, MK::Bomb_Line}},
                      MissionCase{ItemType::Bomb, ItemType::Line_C, {MK::Bomb, MK::Bomb_Cross}},
                      MissionCase{ItemType::Bomb, ItemType::Bomb, {MK::Bomb, MK::Bomb_Bomb}},
                      MissionCase{ItemType::Rainbow, ItemType::Normal, {MK::Rainbow}},
                      MissionCase{ItemType::Rainbow, ItemType::Line_Y, {MK::Rainbow, MK::Rainbow_Line}},
                      MissionCase{ItemType::Rainbow, ItemType::Line_C, {MK::Rainbow, MK::Rainbow_Cross}},
                      MissionCase{ItemType::Rainbow, ItemType::Bomb, {MK::Rainbow, MK::Rainbow_Bomb}},
                      MissionCase{ItemType::Rainbow, ItemType::Rainbow, {MK::Rainbow, MK::Rainbow_Rainbow}},
                      MissionCase{ItemType::Ghost, ItemType::Bomb, {}},
                      MissionCase{ItemType::BonusBomb, ItemType::None, {}}));

TEST_F(SpecialPiecesTest, ReusedPieceReportsAgain)
{
    Item* bomb = Put(0, 0, ItemType::Bomb, ColorType::RED);
    bomb->MissionApply();
    Cell(0, 0)->ItemDestroy();
    Item* again = Put(0, 0, ItemType::Bomb, ColorType::RED);
    // The test means something just when the object is the same one: a new object would report
    // anyway and hide a "reported" state left over from the first use.
    ASSERT_EQ(again, bomb) << "the pool hands the same object out again";
    again->MissionApply();
    EXPECT_EQ(reports.size(), 2u);
}

// ---- Glow ------------------------------------------------------------------------------------------------------

TEST_F(SpecialPiecesTest, LineGlowTakesThePieceTintAndItsColourFrame)
{
    eng::ParticleSystemDesc glow;
    // White takes on a tint unchanged, so the expected channels are the piece colour's own. The
    // alpha of 0.4 differs from an opaque colour's and shows whose alpha survives.
    glow.startColor.min = glow.startColor.max = eng::Color{1.0f, 1.0f, 1.0f, 0.4f};
    glow.textureSheet.enabled = true;
    glow.textureSheet.tilesX = 6;
    glow.loop = true;
    // The template must be registered before Put, which makes the piece from it. The emitter sits
    // on a child named "Light".
    AddTemplate<LineXItem>(ItemType::Line_X,
                           [&](eng::Object& o) { scene.Create("Light", &o).Add<eng::ParticleEmitter>(glow, random); });
    auto* line = static_cast<LineXItem*>(Put(2, 2, ItemType::Line_X, ColorType::BLUE));
    ASSERT_NE(line->Light, nullptr);
    const eng::ParticleSystem& system = line->Light->System();
    const eng::Color blue = items->GetColor(ColorType::BLUE);
    EXPECT_FLOAT_EQ(system.StartColor().min.r, blue.r);
    EXPECT_FLOAT_EQ(system.StartColor().max.b, blue.b);
    EXPECT_FLOAT_EQ(system.StartColor().min.a, 0.4f) << "the glow keeps its own alpha";
    // The sheet has six columns, and the colour picks the frame: blue is frame 3 and red, below,
    // frame 0.
    EXPECT_EQ(system.Desc().textureSheet.startFrame, 3);
    EXPECT_TRUE(system.IsEmitting());

    // A colour change on a living piece has to reach the glow too, not just the colour given at
    // placement.
    line->SetColor(ColorType::RED);
    EXPECT_EQ(line->Light->System().Desc().textureSheet.startFrame, 0);
}

} // namespace
} // namespace m3::test
