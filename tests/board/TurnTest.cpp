#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "effects/ParticleManager.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::ColorType;
using m3::ItemType;
using m3::StepType;

// A map stage whose columns spawn nothing: what happens on the board comes from the board alone.
m3::Stage Closed(const char* map)
{
    m3::Stage stage = test::StageFromMap(map);
    stage.defaultSpawnLine.fill(false);
    return stage;
}

// Both are asked, as a swap is a slide followed by bursts and falls. It also holds on an idle
// board, so it means something only after a swap has begun, which sets isSwitching at once.
bool SwapResolved(test::PlayHarness& h)
{
    const m3::MatchManager& mm = h.Match();
    return !mm.isSwitching && mm.m_StepType != StepType::Matching;
}

// Empty cells are skipped and a type with no piece gets no entry, so readers use count before at
// or let operator[] supply a zero.
std::map<ItemType, int> Pieces(test::PlayHarness& h)
{
    std::map<ItemType, int> count;
    for (const Board* b : h.Match().m_ListBoard)
        if (const m3::Item* i = b->GetItem()) ++count[i->m_ItemType];
    return count;
}

int PieceCount(test::PlayHarness& h)
{
    int n = 0;
    for (const auto& [type, c] : Pieces(h))
        n += c;
    return n;
}

TEST(MatchShapes, EachShapeLeavesItsSpecial)
{
    struct Case
    {
        const char* name;
        const char* map;
        int ax, ay, bx, by; // the swap
        ItemType special;   // None: a plain three
        int matched;
        // For the L, red lands on (1, 1) and the bomb is made there; (1, 2) and (1, 3) have burst
        // below it, so it drops two rows to (1, 3).
        int sx, sy; // where the special ends: made on the swapped-in cell, then fallen into the emptied cells below
    };
    // In the square with a run, reds fill (1, 1) to (3, 1) and (1, 2) to (2, 2). Adding 4 and 3
    // would give 7, but two cells are shared, so 5 pieces go.
    const Case cases[] = {
        {"five in a row: rainbow", "R R G R R\nB Y R Y B\nG B Y B G\n", 2, 0, 2, 1, ItemType::Rainbow, 5, 2, 0},
        {"four in a row: line Y", "R R G R B\nB Y R Y G\nG B Y B Y\n", 2, 0, 2, 1, ItemType::Line_Y, 4, 2, 0},
        {"four in a column: line X", "R B G\nR Y B\nG R Y\nR B G\n", 0, 2, 1, 2, ItemType::Line_X, 4, 0, 3},
        {"an L with the corner swapped in: bomb", "Y G B Y B\nR G R R Y\nB R Y B G\nG R B Y B\n", 0, 1, 1, 1,
         ItemType::Bomb, 5, 1, 3},
        {"a T across the middle of the bar: cross line", "Y R B Y\nR G R B\nB R Y G\nG R B Y\n", 1, 0, 1, 1,
         ItemType::Line_C, 5, 1, 3},
        {"a square: butterfly", "Y B Y G\nR G R B\nB R R Y\nG B Y G\n", 0, 1, 1, 1, ItemType::Butterfly, 4, 1, 2},
        {"a square with a run along one side: butterfly, each cell burst once",
         "Y R Y G B\nB G R R Y\nG R R Y G\nY B G B Y\n", 1, 0, 1, 1, ItemType::Butterfly, 5, 1, 2},
        {"three in a row: nothing special", "R R G B\nB Y R Y\nG B Y B\n", 2, 0, 2, 1, ItemType::None, 3, 0, 0},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.StartStage(Closed(c.map))) << c.name;
        const int before = PieceCount(h);
        h.Swap(c.ax, c.ay, c.bx, c.by);
        ASSERT_TRUE(h.RunUntil([&] { return SwapResolved(h); }, 600)) << c.name;
        const auto pieces = Pieces(h);
        const int specials = c.special == ItemType::None ? 0 : 1;
        if (c.special != ItemType::None)
        {
            EXPECT_EQ(pieces.count(c.special) ? pieces.at(c.special) : 0, 1) << c.name << "\n" << h.DumpBoard();
        }
        // Four in a row on a board of 15 pieces: 15 - 4 + 1 = 12. A missing special or a second
        // wave would break the sum.
        EXPECT_EQ(PieceCount(h), before - c.matched + specials) << c.name << "\n" << h.DumpBoard();
        if (c.special != ItemType::None)
        {
            const m3::Item* made = h.ItemAt(c.sx, c.sy);
            EXPECT_TRUE(made && made->m_ItemType == c.special) << c.name << "\n" << h.DumpBoard();
        }
    }
}

// Which effect instance came out into the game field, on which frame, and where.
struct Played
{
    std::string name;
    int frame;
    eng::Vec3 pos;
};

TEST(MatchShapes, MakingASpecialFlashesEveryMatchedPieceThenTheSpecialsCell)
{
    test::PlayHarness h;
    eng::Scene& scene = h.Scene();
    eng::SeededRandom random{3};
    m3::EffectManager& fx = scene.Create("EffectManager").Add<m3::EffectManager>();
    fx.SetGameField(h.Play().gameField);
    // Two one-system templates that stay out for a second, so every play can be seen in the field.
    for (m3::EffectTemplate which : {m3::EffectTemplate::PF_ItemSpecialEffect, m3::EffectTemplate::PF_ItemChangeEffect})
    {
        // The object takes the template's name, by which the plays are told apart later, and is
        // inactive so that the template itself shows nothing.
        eng::Object& t = scene.Create(std::string(m3::EffectTemplateName(which)));
        t.SetActive(false);
        eng::ParticleSystemDesc d;
        d.duration = 1.0f;
        d.startLifetime = {0.5f, 0.5f};
        d.bursts = {{0.0f, 2}};
        d.maxParticles = 4;
        scene.Create("Sparks", &t).Add<eng::ParticleEmitter>(std::move(d), random);
        m3::ParticleManager pm;
        pm.m_ListParticlePaths = {"Sparks"};
        t.Add<m3::ParticleManager>(pm);
        fx.SetTemplate(which, &t);
    }

    ASSERT_TRUE(h.StartStage(Closed("R R G R B\nB Y R Y G\nG B Y B Y\n")));
    std::vector<Played> played;
    // An object is recorded on the first frame it is seen active. If it were played a second time
    // it would not be added again.
    std::set<const eng::Object*> seen;
    h.Swap(2, 0, 2, 1);
    for (int frame = 0; frame < 90; ++frame)
    {
        h.Step();
        for (const eng::Object* o : h.Play().gameField->Children())
            if (o->ActiveSelf() && o->Get<m3::ParticleManager>() && seen.insert(o).second)
                played.push_back({o->Name(), frame, o->WorldPosition()});
    }
    ASSERT_EQ(Pieces(h)[ItemType::Line_Y], 1) << h.DumpBoard();
    // The line piece rests at (2, 0), since nothing below it burst, so the cell found at the end
    // is also the one where it was made.
    const Board* special = nullptr;
    for (const Board* b : h.Match().m_ListBoard)
        if (b->GetItem() && b->GetItem()->m_ItemType == ItemType::Line_Y) special = b;

    // Whatever is not a flash lands in changes, so an unexpected effect would upset the count of
    // one.
    std::vector<Played> flashes, changes;
    for (const Played& p : played)
        (p.name == "PF_ItemSpecialEffect" ? flashes : changes).push_back(p);
    ASSERT_EQ(flashes.size(), 4u);
    ASSERT_EQ(changes.size(), 1u);
    // All at once, one on each cell of the row of four (the swapped piece has slid up by then).
    std::set<int> columns;
    // The matching column goes into a set, so two flashes on one cell would leave fewer than four
    // entries.
    for (const Played& p : flashes)
    {
        EXPECT_EQ(p.frame, flashes[0].frame);
        EXPECT_NEAR(p.pos.y, h.Cell(0, 0)->GetBoardPos().y, 0.01f);
        for (int x = 0; x < 4; ++x)
            if (std::abs(p.pos.x - h.Cell(x, 0)->GetBoardPos().x) < 0.01f) columns.insert(x);
    }
    EXPECT_EQ(columns.size(), 4u);
    // A quarter second later (the copies' 0.15 s flight and 0.1 s), once, on the special's cell.
    // (A tween started in a frame already runs that frame's time: 14 or 15 frames of 1/60 s.)
    EXPECT_GE(changes[0].frame - flashes[0].frame, 14);
    EXPECT_LE(changes[0].frame - flashes[0].frame, 15);
    EXPECT_NEAR(changes[0].pos.x, special->GetBoardPos().x, 0.01f);
    EXPECT_NEAR(changes[0].pos.y, special->GetBoardPos().y, 0.01f);
}

// The pieces slide there and back; pointers taken beforehand show that the same two objects
// return, which equal colours would not prove.
TEST(Swap, ASwapWithoutAMatchGoesBackAndSpendsNoMove)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(Closed("R G B\nY B R\nG R Y\nB Y G\n")));
    const int moves = h.Match().m_CSD.limit_Move;
    m3::Item* a = h.ItemAt(0, 0);
    m3::Item* b = h.ItemAt(1, 0);
    h.Swap(0, 0, 1, 0);
    EXPECT_TRUE(h.Match().isSwitching);
    ASSERT_TRUE(h.RunUntil([&] { return !h.Match().isSwitching; }, 120));
    EXPECT_EQ(h.ItemAt(0, 0), a);
    EXPECT_EQ(h.ItemAt(1, 0), b);
    // Cell and piece refer to each other, so both directions must be restored.
    EXPECT_EQ(a->m_Board, h.Cell(0, 0));
    EXPECT_EQ(h.Match().m_CSD.limit_Move, moves);
    EXPECT_EQ(h.Match().m_StepType, StepType::Wait);
    EXPECT_EQ(h.Sound().Count("popup"), 1);
    EXPECT_FALSE(h.Cell(0, 0)->IsBusy());
    EXPECT_NEAR(a->GetObject().WorldPosition().x, h.Cell(0, 0)->GetBoardPos().x, 1e-5f);
}

TEST(Swap, AMatchOnlyWhereThePieceWentStillSpendsTheMove)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(Closed("R R G B\nY B R Y\nB Y B G\n")));
    h.Swap(2, 1, 2, 0); // red moves up into the line; yellow's new place matches nothing
    ASSERT_TRUE(h.RunUntil([&] { return SwapResolved(h); }, 600));
    EXPECT_EQ(h.Match().m_CSD.limit_Move, 19);
    EXPECT_EQ(h.Ui().movesShown.back(), 19);
}

TEST(Swap, TheScoreStopsAtItsLargestValueInsteadOfWrappingRound)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(Closed("R R G B\nY B R Y\nB Y B G\n")));
    constexpr int kMax = std::numeric_limits<int>::max();
    // Ten points below the limit, so that a single match passes it.
    h.Match().GameScore = kMax - 10;
    h.Swap(2, 1, 2, 0);
    ASSERT_TRUE(h.RunUntil([&] { return SwapResolved(h); }, 600));
    ASSERT_FALSE(h.Ui().scoreTexts.empty()); // the match scored, each pop-up shows its own points
    // More than 10 points must be scored for the limit to be tested: exactly 10 would reach the
    // maximum without being cut.
    EXPECT_GT(h.Ui().scoreTexts.front().score, 10);
    EXPECT_EQ(h.Match().GameScore, kMax);
    EXPECT_EQ(h.Ui().lastScore, kMax);
}

TEST(Swap, CascadesCountEveryWaveAsACombo)
{
    test::PlayHarness h;
    // Red across row 1 bursts; the yellow above falls onto two yellows: a second wave.
    ASSERT_TRUE(h.StartStage(Closed("Y . .\nR R G\nY Y R\nY B B\n")));
    h.Swap(2, 1, 2, 2);
    ASSERT_TRUE(h.RunUntil([&] { return SwapResolved(h); }, 600)) << h.DumpBoard();
    EXPECT_EQ(h.Sound().Count("combo1"), 1);
    EXPECT_EQ(h.Sound().Count("combo2"), 1);
    ASSERT_FALSE(h.Ui().combos.empty());
    // The count starts at 1 and rises by one for each wave: 1 + 2 = 3.
    EXPECT_EQ(h.Ui().combos.back(), 3); // reported at the settle, then counting starts again
    EXPECT_EQ(h.Match().ComboCnt, 1);
    // Ten pieces, two waves of three; the yellow left on row 2 then slides down into the emptied corner.
    EXPECT_EQ(PieceCount(h), 4) << h.DumpBoard();
    ASSERT_NE(h.ItemAt(0, 3), nullptr);
    EXPECT_EQ(h.ItemAt(0, 3)->m_Color, ColorType::YELLOW);
    EXPECT_EQ(h.ItemAt(1, 2), nullptr);
}

TEST(Refill, PiecesComeThroughAWarpAndFallPastAHole)
{
    test::PlayHarness h;
    // Column 0 spawns and sinks into the warp at (0, 1); its pieces come out at the top of column 2 and
    // fall past the hole at (2, 1).
    // Columns 4 to 7 only keep a move on the board, so that play starts.
    m3::Stage stage = test::StageFromMap("* _ .{Warp_Out:4} _ R R B R\n*{Warp_In:4} _ _\n_ _ .\n_ _ .\n");
    stage.defaultSpawnLine = {true, false, false, false, false, false, false, false, false};
    stage.isUseGravity = false;
    ASSERT_TRUE(h.Match().StartGame(stage));
    ASSERT_TRUE(h.RunUntil(
        [&]
        { return h.Match().m_MatchState != m3::MatchState::PrepareGame && h.Match().m_StepType != StepType::Matching; },
        900))
        << h.DumpBoard();
    EXPECT_NE(h.ItemAt(2, 0), nullptr) << h.DumpBoard();
    EXPECT_EQ(h.ItemAt(2, 1), nullptr);
    EXPECT_NE(h.ItemAt(2, 2), nullptr) << h.DumpBoard();
    EXPECT_NE(h.ItemAt(2, 3), nullptr) << h.DumpBoard();
    EXPECT_NE(h.ItemAt(0, 0), nullptr);
    EXPECT_NE(h.ItemAt(0, 1), nullptr);
    for (const Board* b : h.Match().m_ListBoard)
    {
        if (const m3::Item* i = b->GetItem())
        {
            EXPECT_EQ(i->m_WarpPassCount, 0); // reset once settled
        }
    }
}

TEST(Refill, ACellUnderAWallTakesFromTheDiagonalItsSideNamesFirst)
{
    test::PlayHarness h;
    m3::Stage stage = Closed("G # B _ R R B R\nR . Y\nB Y R\n"); // the right part keeps a move: no shuffle
    ASSERT_TRUE(h.Match().StartGame(stage));
    // Set after StartGame has built the cells and before the first frame, in time for the first
    // fall.
    h.Cell(1, 1)->Side_Dir = m3::SQR_DIR::TOPLEFT;
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.Match().m_MatchState == m3::MatchState::Playing && h.Match().m_StepType != StepType::Matching; },
        600));
    ASSERT_NE(h.ItemAt(1, 1), nullptr);
    // Green and blue sit on the two diagonals above (1, 1), so the colour tells which side was
    // taken.
    EXPECT_EQ(h.ItemAt(1, 1)->m_Color, ColorType::GREEN); // from the top left
    EXPECT_EQ(h.ItemAt(0, 0), nullptr);
    EXPECT_NE(h.ItemAt(2, 0), nullptr);
}

// A cell whose source is a wall takes from the diagonal its side names first; which cells are diagonal depends on
// the side the cell is fed from (for a cell fed from the left they are below and above that wall).
TEST(Refill, EveryFallSideTakesFromItsOwnDiagonalsWhenItsSourceIsAWall)
{
    struct Case
    {
        const char* name;
        const char* map; // the open cell (1, 1), its wall, and the diagonal it takes first in green
    };
    // The right part keeps a move, so nothing is shuffled.
    const Case cases[] = {
        {"fed from above", "G # B _ R R B R\nR . Y\nB Y R\n"},
        {"fed from below", "B Y R[D] _ R R B R\nY[D] .[D] R[D]\nB[D] #[D] G[D]\n"},
        {"fed from the left", "B[L] Y[L] R[L] _ R R B R\n#[L] .[L] Y[L]\nG[L] R[L] B[L]\n"},
        {"fed from the right", "R[R] Y[R] G[R] _ R R B R\nY[R] .[R] #[R]\nB[R] R[R] B[R]\n"},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.Match().StartGame(Closed(c.map))) << c.name;
        h.Cell(1, 1)->Side_Dir = m3::SQR_DIR::TOPLEFT;
        ASSERT_TRUE(h.RunUntil(
            [&]
            { return h.Match().m_MatchState == m3::MatchState::Playing && h.Match().m_StepType != StepType::Matching; },
            600))
            << c.name;
        ASSERT_NE(h.ItemAt(1, 1), nullptr) << c.name << "\n" << h.DumpBoard();
        EXPECT_EQ(h.ItemAt(1, 1)->m_Color, ColorType::GREEN) << c.name << "\n" << h.DumpBoard();
    }
}

// Each of the four turns of an L (the corner swapped in) makes a bomb, never a cross line.
TEST(MatchShapes, AnLMakesABombWhicheverWayItsArmsPoint)
{
    // Arms right and down from the corner at the top left; the other three are its quarter turns.
    const std::vector<std::string> base = {"R R R Y B", "R Y B G Y", "R B G Y G", "G Y Y B B", "B G B Y Y"};
    std::vector<std::string> grid = base;
    for (int turn = 0; turn < 4; ++turn)
    {
        std::string map;
        for (const std::string& row : grid)
        {
            for (std::size_t x = 0; x < row.size(); x += 2)
                map += std::string(1, row[x]) + (x + 2 < row.size() ? " " : "\n");
        }
        test::PlayHarness h;
        // The stage fixes the L on the board: the first matching step bursts it.
        ASSERT_TRUE(h.StartStage(Closed(map.c_str()))) << map;
        const auto pieces = Pieces(h);
        EXPECT_EQ(pieces.count(ItemType::Bomb) ? pieces.at(ItemType::Bomb) : 0, 1) << map << "\n" << h.DumpBoard();
        EXPECT_EQ(pieces.count(ItemType::Line_C), 0u) << map << "\n" << h.DumpBoard();
        // A quarter turn clockwise: row y of the new grid is column y of the old one, read from the bottom.
        std::vector<std::string> next(grid.size(), std::string(grid[0].size(), ' '));
        const std::size_t n = grid.size();
        for (std::size_t y = 0; y < n; ++y)
            for (std::size_t x = 0; x < n; ++x)
                next[y][2 * x] = grid[n - 1 - x][2 * y];
        grid = next;
    }
}

TEST(Stage, ClearedWhenTheLastGoalFallsDrivenByTheFinger)
{
    test::PlayHarness h;
    m3::Stage stage = Closed("R R G B\nY B R Y\nB Y B G\n");
    // Row 0 holds two reds and the finger brings up the third, so one move meets the goal exactly.
    stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Red, 3}};
    ASSERT_TRUE(h.StartStage(stage));
    h.Press(2, 1);
    h.MoveTo(2, 0);
    h.Release(2, 0);
    ASSERT_TRUE(h.RunUntil([&] { return !h.Ui().cleared.empty(); }, 600)) << h.DumpBoard();
    EXPECT_EQ(h.Match().m_MatchState, m3::MatchState::GameClear);
    EXPECT_TRUE(h.Ui().failed.empty());
    EXPECT_EQ(h.Play().missions->GetMissionLeftCnt(m3::MissionType::OrderN, m3::MissionKind::Red), 0);
    EXPECT_EQ(h.Ui().cleared[0].first, h.Match().GameScore);
    EXPECT_GT(h.Match().GameScore, 0);
}

TEST(Stage, FailedWhenTheLastMoveMissesTheGoal)
{
    test::PlayHarness h;
    m3::Stage stage = Closed("Y Y G B\nR B Y R\nB R B G\n");
    // With one move, the yellow match spends all there is. A matching move still fails the stage
    // when the goal is not met.
    stage.limit_Move = 1;
    ASSERT_TRUE(h.StartStage(stage));
    h.Press(2, 1);
    h.MoveTo(2, 0);
    h.Release(2, 0);
    ASSERT_TRUE(h.RunUntil([&] { return !h.Ui().failed.empty(); }, 600)) << h.DumpBoard();
    EXPECT_EQ(h.Ui().failed[0], m3::FailType::Limit_Move);
    EXPECT_EQ(h.Match().m_MatchState, m3::MatchState::GameFail);
    EXPECT_EQ(h.Match().m_CSD.limit_Move, 0);
    EXPECT_TRUE(h.Ui().cleared.empty());
}

TEST(Stage, AStageThatDoesNotLoadIsNotStarted)
{
    test::PlayHarness h;
    // Replacing the loader makes the failure independent of what is on disk.
    h.Match().loadStage = [](int) {
        return eng::Result<m3::Stage, m3::StageLoadError>::Fail({m3::StageLoadFailure::Missing, {}, {}});
    };
    std::vector<std::string> errors;
    // The sink lasts for this scope and keeps error messages alone, so other log lines do not
    // change the count.
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view m)
        {
            if (level == eng::LogLevel::Error) errors.emplace_back(m);
        });
    EXPECT_FALSE(h.Match().StartGame(7));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("stage 7"), std::string::npos);
    EXPECT_EQ(h.ItemAt(0, 0), nullptr);
}

TEST(Hint, TheSearchFindsTheOnlyMove)
{
    test::PlayHarness h;
    // One move on this board: the green at (3, 2) goes left under the two greens of column 2.
    ASSERT_TRUE(h.StartStage(Closed("B G G B\nR B G R\nG R B G\nG G R B\n")));
    // Filled in by GetHintBoard with the way to move the last cell returned.
    m3::SQR_DIR dir = m3::SQR_DIR::NONE;
    const auto cells = h.Match().GetHintBoard(dir);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells.back(), h.Cell(3, 2));
    EXPECT_EQ(dir, m3::SQR_DIR::LEFT);
    // Compared as sets because, apart from the last cell, the order does not matter here.
    const std::set<Board*> got(cells.begin(), cells.end());
    EXPECT_EQ(got, (std::set<Board*>{h.Cell(2, 0), h.Cell(2, 1), h.Cell(3, 2)}));
    int movable = 0;
    // The comparison adds 0 or 1 per cell. The swap also moves the blue at (2, 2), but the cell
    // counted is the one whose piece completes a line, hence one.
    for (Board* b : h.Match().m_ListBoard)
        movable += h.Match().GetCanSwitchingCount(b) > 0;
    EXPECT_EQ(movable, 1);
}

TEST(Hint, ShowsAfterThreeIdleSecondsAndGoesWithTheMove)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(Closed("B G G B\nR B G R\nG R B G\nG G R B\n")));
    // At 60 frames a second, 170 frames are 2.83 s and 185 are 3.08 s, one on each side of the
    // three-second mark.
    h.Step(170);
    EXPECT_FALSE(h.Match().m_HintOffer);
    h.Step(15);
    ASSERT_TRUE(h.Match().m_HintOffer);
    EXPECT_TRUE(h.Match().HintContainsItem(h.ItemAt(3, 2)));
    h.Swap(3, 2, 2, 2);
    // Checked straight after the swap is made, without waiting for it to settle.
    EXPECT_FALSE(h.Match().m_HintOffer);
    EXPECT_TRUE(h.Match().List_HintItem.empty());
}

TEST(Shuffle, ABoardWithoutAMoveIsShuffledUntilItHasOne)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(Closed("B B G R\nB R G G\nG R B R\nG B B G\n")));
    EXPECT_EQ(h.Ui().shuffles, 0); // the opening shuffle is silent
    // ShufflingCheck is true while no move exists, so false here means the opening shuffle found a
    // playable order.
    EXPECT_FALSE(h.Match().ShufflingCheck());
    for (Board* b : h.Match().m_ListBoard)
        EXPECT_TRUE(b->FindMatchesAround().empty()) << b->Index();
}

TEST(Shuffle, DuringPlayTheShuffleIsShownAndPlayGoesOn)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(Closed("R G B Y\nG B Y R\nB Y R G\nY R G B\n")));
    // Paint a board without a move, then let the wait step find out.
    const char* rows = "BBGRBRGGGRBRGBBG";
    // The string is read row by row: index 6 is column 2, row 1, a green. Letters other than B and
    // G turn red.
    for (int i = 0; i < 16; ++i)
        h.ItemAt(i % 4, i / 4)
            ->SetColor(rows[i] == 'B'   ? ColorType::BLUE
                       : rows[i] == 'G' ? ColorType::GREEN
                                        : ColorType::RED);
    ASSERT_TRUE(h.Match().ShufflingCheck());
    // Entering Wait makes the check at once, so the shuffle is visible without a frame being run.
    h.Match().SetStep(StepType::Wait);
    EXPECT_EQ(h.Match().m_MatchState, m3::MatchState::Shuffling);
    EXPECT_EQ(h.Ui().shuffles, 1);
    ASSERT_TRUE(h.RunUntil([&] { return h.InWait(); }, 300)) << h.DumpBoard();
    EXPECT_FALSE(h.Match().ShufflingCheck());
    EXPECT_EQ(h.Sound().Count("shuffle"), 1);
}

TEST(Shuffle, ABoardNoShuffleCanFixFailsTheStageWhenPlayStarts)
{
    test::PlayHarness h;
    // Two cells can never hold three in a line, whatever the order.
    m3::Stage stage = Closed("R G\n");
    stage.appearColor = {true, true, false, false, false, false};
    // The start itself succeeds; the failure arrives through the UI within the 60 frames allowed.
    ASSERT_TRUE(h.Match().StartGame(stage));
    ASSERT_TRUE(h.RunUntil([&] { return !h.Ui().failed.empty(); }, 60));
    EXPECT_EQ(h.Ui().failed[0], m3::FailType::ShufflingOver);
}

} // namespace
