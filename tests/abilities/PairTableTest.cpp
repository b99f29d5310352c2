// What every swapped pair does, on a fixed 1/60 s step: the cells hit with their frames, the partner releases,
// the completion, the sounds. The expected lists are built from the rules of each ability (walkers, rings,
// waits), not read back from the code. A wait of d seconds takes the first frame at or after d.
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "abilities/AbilityFixture.h"
#include "abilities/Combination.h"

namespace m3::test
{
namespace
{

// Shared by the placement and the expected lists. Effects spread from B whichever of the two
// pieces runs the ability, so reversing the drag leaves the centre where it is.
constexpr int kAx = 4, kAy = 3; // the dragged piece
constexpr int kBx = 4, kBy = 4; // the piece it was dragged onto: every combination's centre

// Rounds up to whole frames. The small subtraction keeps a product such as 0.4 * 60 from becoming
// 25 through floating-point error. Waits must be converted one by one and then added: three waits
// of 0.06 s are 3 * 4 = 12 frames, whereas 0.18 s in one piece would be 11.
[[nodiscard]] int Frames(double seconds) { return static_cast<int>(std::ceil(seconds * 60.0 - 1e-4)); }

using Hit = std::tuple<int, int, int>; // frame, x, y
using Hits = std::vector<Hit>;

// The board is 9 by 9. Rings are clipped with this test and walkers end on it.
[[nodiscard]] bool In(int x, int y) { return x >= 0 && x < 9 && y >= 0 && y < 9; }

// Ring r around (cx, cy): row by row from the top, each row from the left.
void Ring(Hits& out, int frame, int cx, int cy, int r)
{
    // Scans the whole square and keeps its outline, the cells whose larger distance from the
    // centre is exactly r. Around (4, 4) ring 1 has 8 cells; around the corner (0, 0) clipping
    // leaves (1, 0), (0, 1) and (1, 1).
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (In(x, y) && (std::abs(x - cx) == r || std::abs(y - cy) == r)) out.emplace_back(frame, x, y);
}

// A walker from (x, y) stepping (dx, dy): cell 0 at once, then one wait per cell; a short first step is a frame.
void Walker(Hits& out, int frame, int x, int y, int dx, int dy, double delay, bool shortFirst)
{
    // Leaving the board ends the walk, and a start outside it adds nothing, so callers need no
    // edge checks.
    for (int k = 0; In(x, y); ++k, x += dx, y += dy)
    {
        out.emplace_back(frame, x, y);
        // The frame moves on after the cell is recorded. With 0.06 s a walker from frame f hits at
        // f, f + 4, f + 8; with a short first step at f, f + 1, f + 5.
        frame += (k == 0 && shortFirst) ? 1 : Frames(delay);
    }
}

void LineRowColumn(Hits& out, int frame, int cx, int cy, bool row, bool column)
{
    // The walkers start beside the centre, so the centre itself is never listed. From (4, 4) at
    // frame 24 the left one hits (3, 4) at 24, (2, 4) at 28, (1, 4) at 32 and (0, 4) at 36.
    if (row)
    {
        Walker(out, frame, cx - 1, cy, -1, 0, 0.06, false);
        Walker(out, frame, cx + 1, cy, 1, 0, 0.06, false);
    }
    if (column)
    {
        Walker(out, frame, cx, cy - 1, 0, -1, 0.06, false);
        Walker(out, frame, cx, cy + 1, 0, 1, 0.06, false);
    }
}

void Diagonals(Hits& out, int frame, int cx, int cy)
{
    // The wait is 0.06 s times the square root of two, the longer way between diagonal cells at
    // the same speed. It comes to 5.09 frames and so takes 6, against 4 for a straight step.
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
        Walker(out, frame, cx + dx, cy + dy, dx, dy, 0.08485281, false);
}

// One row of the table: the pair to lay and everything its run must leave behind. Frames count
// from the moment the combination starts, and y grows downwards.
struct PairCase
{
    const char* name;
    ItemType a; // dragged, at (4, 3)
    ItemType b; // dragged onto, at (4, 4)
    ColorType colorA;
    ColorType colorB;
    int completeFrame;                // the runner's completion
    // Compared in the order listed, so a case also fixes which of the two pieces is released
    // first.
    std::vector<Hit> releases;        // partner releases (frame, x, y)
    std::function<Hits()> hits;       // every cell hit
    std::vector<std::string> sounds;  // in order, within the first three seconds
    std::vector<std::string> effects; // effect names that must appear (each at least once)
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// Puts the pair, swaps it, runs its combination for `seconds` and checks what the case expects.
class PairFixture : public AbilityFixture, public ::testing::WithParamInterface<PairCase>
{
protected:
    void PlayAndCheck(const PairCase& c, float seconds)
    {
        // Overwrites whatever the test laid on the two cells. The board must therefore be painted
        // before this method is called, and the pair's cells must not be needed for anything else.
        Item* a = Put(kAx, kAy, c.a, c.colorA);
        Item* b = Put(kBx, kBy, c.b, c.colorB);
        Swap(a, b);
        const CombineChoice choice = ResolveCombine(c.a, c.b);
        // A fatal failure leaves this method only; the calling test carries on with its own
        // checks.
        ASSERT_NE(choice.ability, CombineAbility::None) << c.name;
        Item* runner = choice.aRuns ? a : b;
        int completions = 0;
        // Stays -1 if the completion never comes, which matches no expected frame.
        int completedAt = -1;
        // The clock need not stand at zero here, so every recorded time is turned into a frame and
        // reduced by this one. Rounding removes the error summed up over many 1/60 s steps.
        const auto start = static_cast<int>(std::lround(Now() * 60.0));
        // The callback writes to locals by reference, so it is valid only while this method runs;
        // RunSeconds below must cover the completion. Counting the calls catches a second
        // completion, which the frame alone would not show.
        abilities->StartCombine(choice.ability, *runner,
                                [&]
                                {
                                    ++completions;
                                    completedAt = static_cast<int>(std::lround(Now() * 60.0)) - start;
                                });
        RunSeconds(seconds);

        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_EQ(completedAt, c.completeFrame) << c.name;
        Hits releases;
        Hits hits;
        // Splits the recording into releases and hits. Other kinds of call, such as jam, are
        // ignored here.
        for (const CellCall& call : brust.calls)
        {
            const int frame = static_cast<int>(std::lround(call.time * 60.0)) - start;
            if (call.what == CellCall::What::Combine) releases.emplace_back(frame, call.x, call.y);
            if (call.what == CellCall::What::Brust) hits.emplace_back(frame, call.x, call.y);
        }
        EXPECT_EQ(releases, c.releases) << c.name;
        Hits expected = c.hits();
        // Sorting by frame, then x, then y makes the order of hits within one frame irrelevant.
        // Repeated hits survive the sort, so a cell struck three times must be listed three times.
        std::stable_sort(hits.begin(), hits.end());
        std::stable_sort(expected.begin(), expected.end());
        EXPECT_EQ(hits, expected) << c.name;
        std::vector<std::string> heard(sound.clips.begin(), sound.clips.end());
        EXPECT_EQ(heard, c.sounds) << c.name;
        // Effects are checked for presence alone, neither for number nor for order, unlike the
        // sounds, whose full sequence has to match.
        for (const std::string& name : c.effects)
            EXPECT_FALSE(effects.Named(name).empty()) << c.name << " shows " << name;
    }
};

class PairTable : public PairFixture
{
};

TEST_P(PairTable, HitsReleasesCompletionAndSoundsFollowTheRules)
{
    const PairCase& c = GetParam();
    // Plain pieces everywhere else, none of the pair's colours: the butterflies fly to the first piece in cell
    // order (the scripted random source draws its lowest value), and no rainbow finds a target by colour.
    for (Board* cell : match->m_ListBoard)
        Put(cell->X, cell->Y, ItemType::Normal, ColorType::GREEN);
    // 3 s is 180 frames. The latest expected hit is the end of the diagonal after a cross and
    // butterfly pair: landing at 124, then seven steps of 6 frames, which is 166.
    PlayAndCheck(c, 3.0f);
}

// Line pairs: the combine lead-in of 0.4 s, then both pieces released and the walkers start from B.
Hits RowAndColumn()
{
    // Starts at frame 24 and lists 16 cells, 8 of the row and 8 of the column. B appears only
    // among the releases, while A at (4, 3) is both released and hit by the upward walker.
    Hits h;
    LineRowColumn(h, Frames(0.4), kBx, kBy, true, true);
    return h;
}
Hits RowColumnDiagonals()
{
    // The same 16 cells plus four diagonals of 4 cells each, all starting at frame 24: 32 hits.
    Hits h;
    LineRowColumn(h, Frames(0.4), kBx, kBy, true, true);
    Diagonals(h, Frames(0.4), kBx, kBy);
    return h;
}

// Bomb + line / cross: twelve wide walkers at 0.7 s from the four (or eight) neighbours of B.
Hits BombLineHits(bool cross)
{
    Hits h;
    // 24 + 18 = frame 42, the same frame on which these cases expect their releases and
    // completion.
    const int f = Frames(0.4) + Frames(0.3);
    // A start given as an offset from B, a direction, and whether the first step takes a single
    // frame.
    struct W
    {
        int sx, sy, dx, dy;
        bool shortFirst;
    };
    // Three parallel walkers per direction sweep a band three cells wide. Going up, the outer ones
    // start level with B and the middle one a cell ahead, so the short first step lets them catch
    // up: (3, 4) at 42 and (3, 3) at 43, beside (4, 3) at 42. Bands overlap near B; (3, 4) starts
    // three walkers and is listed three times.
    const std::vector<W> line{{-1, 0, 0, -1, true}, {0, -1, 0, -1, false}, {1, 0, 0, -1, true},   {-1, 0, 0, 1, true},
                              {0, 1, 0, 1, false},  {1, 0, 0, 1, true},    {0, -1, 1, 0, true},   {1, 0, 1, 0, false},
                              {0, 1, 1, 0, true},   {0, -1, -1, 0, true},  {-1, 0, -1, 0, false}, {0, 1, -1, 0, true}};
    // The diagonal version of the same idea. Towards the upper left, (4, 3) and (3, 4) start one
    // short step behind (3, 3). Each straight neighbour of B starts two walkers, so it is hit
    // twice at frame 42.
    const std::vector<W> diag{{0, -1, -1, -1, true}, {-1, 0, -1, -1, true}, {-1, -1, -1, -1, false},
                              {0, 1, 1, 1, true},    {1, 0, 1, 1, true},    {1, 1, 1, 1, false},
                              {0, -1, 1, -1, true},  {1, 0, 1, -1, true},   {1, -1, 1, -1, false},
                              {0, 1, -1, 1, true},   {-1, 0, -1, 1, true},  {-1, 1, -1, 1, false}};
    // The wait goes with the direction: 6 frames a step on the diagonals and 4 on straight lines.
    // All twelve walkers share the starting frame.
    for (const W& w : cross ? diag : line)
        Walker(h, f, kBx + w.sx, kBy + w.sy, w.dx, w.dy, cross ? 0.08485281 : 0.06, w.shortFirst);
    return h;
}

Hits BombBombHits()
{
    Hits h;
    // Three waits of 18 frames each put the first ring at 54, with the next two at 60 and 66. B
    // itself is not in any ring; its part is the single release at frame 54.
    int f = 3 * Frames(0.3);
    for (int r = 1; r <= 3; ++r, f += Frames(0.1))
        Ring(h, f, kBx, kBy, r);
    return h;
}

Hits RainbowRainbowHits()
{
    Hits h;
    // 30 + 18 + 6 = frame 54, which is also the completion frame: the runner reports back as the
    // first ring goes off, not after the last.
    int f = Frames(0.5) + Frames(0.3) + Frames(0.1);
    // From (4, 4) ring 4 already touches every edge, so rings 5 to 8 are clipped to nothing. The
    // 80 cells around B are hit from frame 54 to 72.
    for (int r = 1; r <= 8; ++r, f += Frames(0.1))
        Ring(h, f, kBx, kBy, r);
    return h;
}

// A butterfly from B to (0, 0): 4 × 4 cells of 0.72 away, so its flight takes that distance over 3 seconds.
int FlightFrames() { return Frames(std::sqrt(2.0) * 4.0 * 0.72 / 3.0); }

Hits ButterflyThenLine(ItemType carried)
{
    Hits h;
    // 24 + 18 = 42 for the lead, then a flight of 1.358 s, or 82 frames, lands on (0, 0) at frame
    // 124. Everything the butterfly carries goes off on that same frame.
    const int land = Frames(0.4) + Frames(0.3) + FlightFrames();
    h.emplace_back(land, 0, 0);
    // From the corner, the walkers that would go left or up start off the board and add nothing,
    // so a Line_X yields (1, 0) to (8, 0) and a Line_Y yields (0, 1) to (0, 8).
    if (carried == ItemType::Line_X || carried == ItemType::Line_Y)
        LineRowColumn(h, land, 0, 0, carried == ItemType::Line_X, carried == ItemType::Line_Y);
    if (carried == ItemType::Line_C) Diagonals(h, land, 0, 0);
    if (carried == ItemType::Bomb)
    {
        Ring(h, land, 0, 0, 1); // no sign effect: the carried bomb blasts on arrival
        // Of the four cells two steps straight away from the corner, these two are on the board.
        // They are written out by hand because adding a hit directly does no clipping.
        h.emplace_back(land + Frames(0.1), 0, 2);
        h.emplace_back(land + Frames(0.1), 2, 0);
    }
    return h;
}

const int kLead = Frames(0.4);
// 24 + 18 = 42 frames, kept as two waits because each is rounded on its own.
const int kButterflyLead = Frames(0.4) + Frames(0.3);
const std::vector<std::string> kLineSounds{"line", "line"};

// Some pairs are listed with the runner dragged and others with it as the partner. LineY_Bomb is
// run by the bomb at B and still expects the same hits as Bomb_LineX. For a butterfly with a line
// the runner is released first: A then B in LineX_Butterfly, B then A in Butterfly_LineY.
// Bomb_Bomb and Bomb_Butterfly expect a release at B alone.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTable,
    ::testing::Values(PairCase{"LineX_LineY",
                               ItemType::Line_X,
                               ItemType::Line_Y,
                               ColorType::RED,
                               ColorType::BLUE,
                               kLead,
                               {{kLead, kAx, kAy}, {kLead, kBx, kBy}},
                               RowAndColumn,
                               kLineSounds,
                               {"LineX", "LineY"}},
                      PairCase{"LineX_LineX",
                               ItemType::Line_X,
                               ItemType::Line_X,
                               ColorType::RED,
                               ColorType::BLUE,
                               kLead,
                               {{kLead, kAx, kAy}, {kLead, kBx, kBy}},
                               RowAndColumn,
                               kLineSounds,
                               {"LineX", "LineY"}},
                      PairCase{"LineY_LineY",
                               ItemType::Line_Y,
                               ItemType::Line_Y,
                               ColorType::RED,
                               ColorType::BLUE,
                               kLead,
                               {{kLead, kAx, kAy}, {kLead, kBx, kBy}},
                               RowAndColumn,
                               kLineSounds,
                               {"LineX", "LineY"}},
                      PairCase{"Cross_LineX",
                               ItemType::Line_C,
                               ItemType::Line_X,
                               ColorType::RED,
                               ColorType::BLUE,
                               kLead,
                               {{kLead, kAx, kAy}, {kLead, kBx, kBy}},
                               RowColumnDiagonals,
                               {"line", "line", "line"},
                               {"LineX", "LineY", "LineC"}},
                      PairCase{"LineY_Cross",
                               ItemType::Line_Y,
                               ItemType::Line_C,
                               ColorType::RED,
                               ColorType::BLUE,
                               kLead,
                               {{kLead, kAx, kAy}, {kLead, kBx, kBy}},
                               RowColumnDiagonals,
                               {"line", "line", "line"},
                               {"LineX", "LineY", "LineC"}},
                      PairCase{"Cross_Cross",
                               ItemType::Line_C,
                               ItemType::Line_C,
                               ColorType::RED,
                               ColorType::BLUE,
                               kLead,
                               {{kLead, kAx, kAy}, {kLead, kBx, kBy}},
                               RowColumnDiagonals,
                               {"line", "line", "line"},
                               {"LineC"}},
                      PairCase{"Bomb_LineX",
                               ItemType::Bomb,
                               ItemType::Line_X,
                               ColorType::RED,
                               ColorType::BLUE,
                               Frames(0.4) + Frames(0.3),
                               {{Frames(0.4) + Frames(0.3), kAx, kAy}, {Frames(0.4) + Frames(0.3), kBx, kBy}},
                               [] { return BombLineHits(false); },
                               {"crossbomb"},
                               {"Sign", "LineX", "LineY"}},
                      PairCase{"LineY_Bomb",
                               ItemType::Line_Y,
                               ItemType::Bomb,
                               ColorType::RED,
                               ColorType::BLUE,
                               Frames(0.4) + Frames(0.3),
                               {{Frames(0.4) + Frames(0.3), kAx, kAy}, {Frames(0.4) + Frames(0.3), kBx, kBy}},
                               [] { return BombLineHits(false); },
                               {"crossbomb"},
                               {"Sign", "LineX", "LineY"}},
                      PairCase{"Bomb_Cross",
                               ItemType::Bomb,
                               ItemType::Line_C,
                               ColorType::RED,
                               ColorType::BLUE,
                               Frames(0.4) + Frames(0.3),
                               {{Frames(0.4) + Frames(0.3), kAx, kAy}, {Frames(0.4) + Frames(0.3), kBx, kBy}},
                               [] { return BombLineHits(true); },
                               {"crossbomb"},
                               {"Sign", "LineC"}},
                      PairCase{"Bomb_Bomb",
                               ItemType::Bomb,
                               ItemType::Bomb,
                               ColorType::RED,
                               ColorType::BLUE,
                               3 * Frames(0.3),
                               {{3 * Frames(0.3), kBx, kBy}},
                               BombBombHits,
                               {"bomb"},
                               {"Sign", "BombBig"}},
                      PairCase{"Butterfly_Butterfly",
                               ItemType::Butterfly,
                               ItemType::Butterfly,
                               ColorType::RED,
                               ColorType::BLUE,
                               kButterflyLead,
                               {{kButterflyLead, kAx, kAy}, {kButterflyLead, kBx, kBy}},
                               // Three flights to the first three free pieces in cell order, each marking its own.
                               []
                               {
                                   const int f = Frames(0.4) + Frames(0.3);
                                   // Flight time grows with the distance from B, so the first
                                   // target is reached last. The distances 5.66, 5 and 4.47 cells
                                   // take 82, 72 and 65 frames, giving landings at 124, 114 and
                                   // 107. The hits are sorted before comparison, so listing them
                                   // in target order is fine.
                                   auto frames = [](int x) { return Frames(std::hypot(4.0 - x, 4.0) * 0.72 / 3.0); };
                                   return Hits{{f + frames(0), 0, 0}, {f + frames(1), 1, 0}, {f + frames(2), 2, 0}};
                               },
                               {"swish", "butterfly_ready", "butterfly_ready", "butterfly_ready"},
                               {"Combine"}},
                      PairCase{"LineX_Butterfly",
                               ItemType::Line_X,
                               ItemType::Butterfly,
                               ColorType::RED,
                               ColorType::BLUE,
                               kButterflyLead,
                               {{kButterflyLead, kAx, kAy}, {kButterflyLead, kBx, kBy}},
                               [] { return ButterflyThenLine(ItemType::Line_X); },
                               {"swish", "butterfly_ready", "line"},
                               {"LineX"}},
                      PairCase{"Butterfly_LineY",
                               ItemType::Butterfly,
                               ItemType::Line_Y,
                               ColorType::RED,
                               ColorType::BLUE,
                               kButterflyLead,
                               {{kButterflyLead, kBx, kBy}, {kButterflyLead, kAx, kAy}},
                               [] { return ButterflyThenLine(ItemType::Line_Y); },
                               {"swish", "butterfly_ready", "line"},
                               {"LineY"}},
                      PairCase{"Cross_Butterfly",
                               ItemType::Line_C,
                               ItemType::Butterfly,
                               ColorType::RED,
                               ColorType::BLUE,
                               kButterflyLead,
                               {{kButterflyLead, kAx, kAy}, {kButterflyLead, kBx, kBy}},
                               [] { return ButterflyThenLine(ItemType::Line_C); },
                               {"swish", "butterfly_ready", "line"},
                               {"LineC"}},
                      PairCase{"Bomb_Butterfly",
                               ItemType::Bomb,
                               ItemType::Butterfly,
                               ColorType::RED,
                               ColorType::BLUE,
                               kButterflyLead,
                               {{kButterflyLead, kBx, kBy}},
                               [] { return ButterflyThenLine(ItemType::Bomb); },
                               {"swish", "butterfly_ready", "bomb"},
                               {"SignPiece", "Bomb"}},
                      PairCase{"Rainbow_Rainbow",
                               ItemType::Rainbow,
                               ItemType::Rainbow,
                               ColorType::None,
                               ColorType::None,
                               Frames(0.5) + Frames(0.3) + Frames(0.1),
                               {{Frames(0.5) + Frames(0.3) + Frames(0.1), kAx, kAy},
                                {Frames(0.5) + Frames(0.3) + Frames(0.1), kBx, kBy}},
                               RainbowRainbowHits,
                               {"swish", "bomb"},
                               {"Sign", "RainbowBigBrust", "Smoke"}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// ---- Rainbow and ghost pairs, on a board with five blue pieces among green ones ------------------------------

const std::vector<std::pair<int, int>> kBlue{{0, 0}, {2, 0}, {8, 1}, {1, 8}, {8, 8}}; // in cell order

// A separate suite, because these pairs look for pieces by colour and need a board on which the
// number and places of the blue ones are known.
class ColourPairTable : public PairFixture
{
};

TEST_P(ColourPairTable, HitsReleasesCompletionAndSoundsFollowTheRules)
{
    const PairCase& c = GetParam();
    for (Board* cell : match->m_ListBoard)
        Put(cell->X, cell->Y, ItemType::Normal, ColorType::GREEN);
    // Painted over the green and before the pair is laid. None of the five cells is (4, 3) or (4,
    // 4), so the pair cannot remove one of them.
    for (auto [x, y] : kBlue)
        Put(x, y, ItemType::Normal, ColorType::BLUE);
    // 3.5 s is 210 frames. The last expected hit, the partner butterfly's landing, comes at frame
    // 166, which leaves time for the SpecialEffect hold to be dropped before the check below.
    PlayAndCheck(c, 3.5f);
    EXPECT_FALSE(match->SpecialEffect) << c.name << ": the hold is off at the end";
}

// The conversion: grow 0.4 s, the single chain converts the five blue plain pieces (its bolts land 0.4 s later),
// 0.7 s later the five cells fire, and the shrink's end (0.3 s on) fires the partner at B.
const int kConvert = Frames(0.4) + Frames(0.7);
// 24 + 42 = 66 for the conversion and 18 more for the shrink: frame 84. The bolts' flight is not
// added, since the 0.7 s already runs while they are in the air.
const int kPartnerFire = kConvert + Frames(0.3);

Hits Converted()
{
    Hits h;
    // The converted cells count with their own cell only, all on frame 66; no line or blast is
    // expected to spread from them.
    for (auto [x, y] : kBlue)
        h.emplace_back(kConvert, x, y);
    // Must stay the last entry, because the case with the dragged cross replaces it through
    // back().
    h.emplace_back(kPartnerFire, kBx, kBy); // the partner's own cell: only its layers
    return h;
}

std::vector<std::string> ConvertSounds(const char* last)
{
    // Seven clips in all: the opening one, a lightning for each of the five blue pieces, and the
    // partner's own sound at the end.
    std::vector<std::string> s{"ch_2"};
    for (std::size_t i = 0; i < kBlue.size(); ++i)
        s.emplace_back("lightning");
    s.emplace_back(last);
    return s;
}

// The ghost's three shots go to the first three plain pieces in cell order; the bombs appear at 1.8 s.
Hits GhostHits(bool keptPartner)
{
    // 24 + 3 * 12 + 48 = frame 108, the 1.8 s at which the three target cells are hit together.
    const int place = Frames(0.4) + 3 * Frames(0.2) + Frames(0.8);
    Hits h{{place, 0, 0}, {place, 1, 0}, {place, 2, 0}};
    // A special partner is held back and fires 18 frames after the targets, at 126. A plain one is
    // hit on frame 0, the moment the ability starts.
    if (keptPartner)
        h.emplace_back(place + Frames(0.3), kBx, kBy);
    else
        h.emplace_back(0, kBx, kBy);
    return h;
}

// No case here expects a release: the partner goes off through an ordinary hit on its own cell.
// Completion falls at frame 114 for the plain partner, at 84 for the conversions and at 126 for
// the ghost.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ColourPairTable,
    ::testing::Values(
        PairCase{"Rainbow_Normal",
                 ItemType::Rainbow,
                 ItemType::Normal,
                 ColorType::None,
                 ColorType::BLUE,
                 // Six blue pieces: three groups of two, the second after 0.1 s, the burst 1 s after the last.
                 Frames(0.5) + Frames(0.1) + Frames(1.0) + Frames(0.3),
                 {},
                 []
                 {
                     Hits h;
                     // 30 + 6 + 60 = frame 96 for all six blue pieces at once, the partner at B
                     // being the sixth. The completion follows 18 frames later, at 114.
                     const int f = Frames(0.5) + Frames(0.1) + Frames(1.0);
                     for (auto [x, y] : kBlue)
                         h.emplace_back(f, x, y);
                     h.emplace_back(f, kBx, kBy);
                     return h;
                 },
                 {"line_ready", "lightning", "lightning", "lightning", "bomb"},
                 {"Lightning", "RainbowBrust"}},
        PairCase{"Rainbow_LineX",
                 ItemType::Rainbow,
                 ItemType::Line_X,
                 ColorType::None,
                 ColorType::BLUE,
                 kPartnerFire,
                 {},
                 []
                 {
                     Hits h = Converted();
                     // The partner's row alone, as it is a Line_X: from (3, 4) and (5, 4) at frame
                     // 84 out to (0, 4) and (8, 4) at 96. Together with the converted cells and
                     // the partner's own that makes 14 hits.
                     LineRowColumn(h, kPartnerFire, kBx, kBy, true, false);
                     return h;
                 },
                 ConvertSounds("line"),
                 {"Lightning", "LineX"}},
        PairCase{"Cross_Rainbow",
                 ItemType::Line_C,
                 ItemType::Rainbow,
                 ColorType::BLUE,
                 ColorType::None,
                 kPartnerFire,
                 {},
                 []
                 {
                     Hits h = Converted();
                     h.back() = {kPartnerFire, kAx, kAy}; // the cross was dragged: its cell is the partner's
                     // The diagonals still start around B, although the cross itself stood at A:
                     // the centre stays on the cell that was dragged onto.
                     Diagonals(h, kPartnerFire, kBx, kBy);
                     return h;
                 },
                 ConvertSounds("line"),
                 {"Lightning", "LineC"}},
        PairCase{"Rainbow_Bomb",
                 ItemType::Rainbow,
                 ItemType::Bomb,
                 ColorType::None,
                 ColorType::BLUE,
                 kPartnerFire,
                 {},
                 []
                 {
                     Hits h = Converted();
                     // The bomb first shows its sign for two waits of 18 frames, so it blasts at
                     // 84 + 36 = 120, and the four cells two steps away follow at 126.
                     const int blast = kPartnerFire + Frames(0.3) + Frames(0.3);
                     Ring(h, blast, kBx, kBy, 1);
                     for (auto [x, y] : {std::pair{4, 2}, {4, 6}, {2, 4}, {6, 4}})
                         h.emplace_back(blast + Frames(0.1), x, y);
                     return h;
                 },
                 ConvertSounds("bomb"),
                 {"Lightning", "Sign", "Bomb"}},
        PairCase{"Rainbow_Butterfly",
                 ItemType::Rainbow,
                 ItemType::Butterfly,
                 ColorType::None,
                 ColorType::BLUE,
                 kPartnerFire,
                 {},
                 []
                 {
                     Hits h = Converted();
                     // 84 + 82 = frame 166. The cell (0, 0) is listed twice, once when it fires as
                     // a converted piece at 66 and again when the butterfly lands on it.
                     h.emplace_back(kPartnerFire + FlightFrames(), 0, 0); // the first piece in cell order
                     return h;
                 },
                 ConvertSounds("butterfly_ready"),
                 {"Lightning"}},
        PairCase{"Ghost_Normal",
                 ItemType::Ghost,
                 ItemType::Normal,
                 ColorType::None,
                 ColorType::BLUE,
                 Frames(0.4) + 3 * Frames(0.2) + Frames(0.8) + Frames(0.3),
                 {},
                 [] { return GhostHits(false); },
                 {"ghost_sound", "ghost_sound", "ghost_sound"},
                 {"Ghost"}},
        PairCase{"Ghost_LineX",
                 ItemType::Ghost,
                 ItemType::Line_X,
                 ColorType::None,
                 ColorType::BLUE,
                 Frames(0.4) + 3 * Frames(0.2) + Frames(0.8) + Frames(0.3),
                 {},
                 [] { return GhostHits(true); },
                 {"ghost_sound", "ghost_sound", "ghost_sound"},
                 {"Ghost"}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace m3::test
