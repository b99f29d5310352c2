// The cell's own match search, the board-wide search of the kept bit masks and the matching step's shape passes,
// against the plain searches they stand for, over many random boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MatchMasks.h"
#include "board/MatchingStep.h"
#include "pieces/Item.h"
#include "stage/ItemType.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;

// A 9 × 9 map of tokens drawn evenly from the list (a token listed twice comes up twice as often).
template <std::size_t N> std::string MapOf(const char* const (&tokens)[N], std::mt19937& rng)
{
    std::uniform_int_distribution<int> pick(0, static_cast<int>(N) - 1);
    std::string map;
    for (int y = 0; y < 9; ++y)
    {
        for (int x = 0; x < 9; ++x)
            map += std::string(x ? " " : "") + tokens[pick(rng)];
        map += "\n";
    }
    return map;
}

// A 9 × 9 map of three colours (runs and squares everywhere), with a few holes and empty cells.
std::string RandomMap(std::mt19937& rng)
{
    static const char* const kTokens[] = {"R", "Y", "B", "R", "Y", "B", "R", "Y", "B", "_", "."};
    return MapOf(kTokens, rng);
}

// Some pieces marked falling or bursting, so that they may not run.
void MarkBusy(test::PlayHarness& h, std::mt19937& rng)
{
    std::uniform_int_distribution<int> pick(0, 9);
    for (Board* b : h.Match().m_ListBoard)
    {
        const int roll = pick(rng);
        b->IsDropAnim = roll == 0;
        b->IsItemBrusting = roll == 1;
    }
}

// What the cell's own search gave as three searches in turn: across, down, the first square, each cell once.
std::vector<Board*> AroundByParts(Board& c)
{
    std::vector<Board*> out;
    const m3::Item* i = c.GetItem();
    if (!i || !i->Match) return out;
    std::vector<Board*> part;
    auto add = [&]
    {
        for (Board* b : part)
            if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    };
    c.FindMatchesHorizontal(part);
    add();
    c.FindMatchesVertical(part);
    add();
    if (c.FindMatches2X2(i->m_Color, part)) add();
    return out;
}

TEST(MatchSearch, AroundEachCellGivesTheListOfTheSingleSearches)
{
    std::mt19937 rng(20261226);
    test::PlayHarness h;
    int nonEmpty = 0;
    for (int board = 0; board < 40; ++board)
    {
        const std::string map = RandomMap(rng);
        ASSERT_TRUE(h.LoadMap(map)) << map;
        MarkBusy(h, rng);
        for (Board* b : h.Match().m_ListBoard)
        {
            const std::vector<Board*> expected = AroundByParts(*b);
            EXPECT_EQ(b->FindMatchesAround(), expected) << "cell " << b->Index() << "\n" << h.DumpBoard();
            nonEmpty += !expected.empty();
        }
    }
    EXPECT_GT(nonEmpty, 400); // the boards are full of runs: the lists compared are mostly not empty
}

TEST(MatchSearch, TheStepsRunSearchGivesTheRunsOfTheSingleSearches)
{
    std::mt19937 rng(7);
    test::PlayHarness h;
    m3::MatchingStep& step = h.Match().Matching();
    for (int board = 0; board < 40; ++board)
    {
        const std::string map = RandomMap(rng);
        ASSERT_TRUE(h.LoadMap(map)) << map;
        MarkBusy(h, rng);
        step.TakeSnapshot();
        for (Board* b : h.Match().m_ListBoard)
        {
            const m3::Item* i = b->GetItem();
            if (!i) continue;
            m3::MatchingStep::Runs runs;
            step.FindRuns(b->X, b->Y, i->m_Color, runs);
            std::vector<Board*> x, y, square;
            b->FindMatchesHorizontal(x);
            b->FindMatchesVertical(y);
            b->FindMatches2X2(i->m_Color, square);
            EXPECT_EQ(runs.x, x) << "cell " << b->Index() << "\n" << h.DumpBoard();
            EXPECT_EQ(runs.y, y) << "cell " << b->Index();
            EXPECT_EQ(runs.square, square) << "cell " << b->Index();
        }
    }
}

// A denser and more varied map: mostly three colours, with the other colours, holes, walls, empty cells, pieces
// that never match, and layers that hold a piece out of matching (a bottle cage, a ring) or let it match (an ice
// cage, jam).
std::string VariedMap(std::mt19937& rng)
{
    static const char* const kTokens[] = {
        "R",         "Y",           "B",      "R",        "Y",     "B", "R",     "Y",         "B",
        "G",         "P",           "O",      "_",        ".",     "#", "Key:-", "Rainbow:-", "R{Bottle_Cage}",
        "Y{Ring:1}", "B{Ice_Cage}", "R{Jam}", "Line_X:Y", "Bomb:B"};
    return MapOf(kTokens, rng);
}

// Some pieces given any colour value a piece can hold, None and the draw colour included.
void Recolour(test::PlayHarness& h, std::mt19937& rng)
{
    std::uniform_int_distribution<int> roll(0, 11), colour(0, 7);
    for (Board* b : h.Match().m_ListBoard)
        if (m3::Item* i = b->GetItem(); i && roll(rng) == 0) i->m_Color = static_cast<m3::ColorType>(colour(rng));
}

std::vector<Board*> ListOf(const m3::MatchMasks::Around& around) { return {around.begin(), around.end()}; }

TEST(MatchSearch, TheKeptMasksGiveEachCellsOwnSearchAlsoAfterCellsAreReadAgain)
{
    std::mt19937 rng(1226);
    test::PlayHarness h;
    m3::MatchMasks masks;
    m3::MatchMasks::Around around;
    int nonEmpty = 0;
    for (int board = 0; board < 60; ++board)
    {
        const std::string map = board % 2 ? VariedMap(rng) : RandomMap(rng);
        ASSERT_TRUE(h.LoadMap(map)) << map;
        MarkBusy(h, rng);
        Recolour(h, rng);
        masks.Take(h.Match().m_ListBoard);
        // Then some cells change one at a time, each read again, as the clean-up and the shuffle do.
        std::uniform_int_distribution<int> cell(0, 80), colour(1, 7);
        for (int change = 0; change <= 12; ++change)
        {
            for (Board* b : h.Match().m_ListBoard)
            {
                masks.FindAround(b->Index(), around);
                const std::vector<Board*> expected = b->FindMatchesAround();
                EXPECT_EQ(ListOf(around), expected) << "cell " << b->Index() << " after " << change << " changes\n"
                                                    << h.DumpBoard();
                nonEmpty += !expected.empty();
            }
            Board* b = h.Match().m_ListBoard[static_cast<std::size_t>(cell(rng))];
            if (m3::Item* i = b->GetItem(); i && change % 3 != 2)
                i->m_Color = static_cast<m3::ColorType>(colour(rng));
            else
                b->IsDropAnim = !b->IsDropAnim;
            masks.Refresh(b->Index());
        }
    }
    EXPECT_GT(nonEmpty, 2000); // the lists compared are often not empty
}

// What the shape passes took, in the order they took it.
struct Outcome
{
    std::vector<std::string> sounds;
    std::vector<int> burst;         // the cells marked to burst, by index
    std::vector<m3::ItemType> next; // every cell's next piece
    std::vector<int> lastMatched;   // the matched set of the last shape, in its order, by index
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Observe(test::PlayHarness& h, std::size_t soundsBefore)
{
    Outcome out;
    const auto& clips = h.Sound().clips;
    out.sounds.assign(clips.begin() + static_cast<std::ptrdiff_t>(soundsBefore), clips.end());
    for (Board* b : h.Match().m_ListBoard)
    {
        if (b->IsMatchBrust) out.burst.push_back(b->Index());
        out.next.push_back(b->m_NextItemType);
    }
    for (const Board* b : h.Match().Matching().list_x)
        out.lastMatched.push_back(b->Index());
    return out;
}

// The shape passes as plainly as they can be written: every cell's runs walked on a copy of the board taken
// before the first pass (a shape taken moves no piece), the strongest shape first, the cells in the given order.
void ReferencePasses(test::PlayHarness& h, const std::vector<Board*>& cells)
{
    m3::MatchManager& mm = h.Match();
    m3::MatchingStep& step = mm.Matching();
    std::array<bool, 81> runs{};
    std::array<m3::ColorType, 81> colour{};
    for (Board* b : mm.m_ListBoard)
    {
        const auto i = static_cast<std::size_t>(b->Index());
        runs[i] = !b->IsDropAnim && !b->IsItemBrusting && b->IsNowItemMatch();
        colour[i] = b->GetItem() ? b->GetItem()->m_Color : m3::ColorType::None;
    }
    auto same = [&](int x, int y, m3::ColorType c)
    {
        return x >= 0 && y >= 0 && x < 9 && y < 9 && runs[static_cast<std::size_t>(x + 9 * y)] &&
               colour[static_cast<std::size_t>(x + 9 * y)] == c;
    };
    auto line = [&](const Board* c, int dx, int dy)
    {
        std::vector<Board*> out;
        const m3::ColorType k = colour[static_cast<std::size_t>(c->Index())];
        for (int side : {-1, 1})
            for (int x = c->X + side * dx, y = c->Y + side * dy; same(x, y, k); x += side * dx, y += side * dy)
                out.push_back(mm.GetBoard(x, y));
        if (out.size() < 2) out.clear();
        return out;
    };
    auto square = [&](const Board* c)
    {
        const m3::ColorType k = colour[static_cast<std::size_t>(c->Index())];
        for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
            if (same(c->X, c->Y + dy, k) && same(c->X + dx, c->Y, k) && same(c->X + dx, c->Y + dy, k))
                return std::vector<Board*>{mm.GetBoard(c->X, c->Y + dy), mm.GetBoard(c->X + dx, c->Y),
                                           mm.GetBoard(c->X + dx, c->Y + dy)};
        return std::vector<Board*>{};
    };
    // An L: each arm on one side of the cell only.
    auto isL = [](const Board* c, const std::vector<Board*>& xs, const std::vector<Board*>& ys)
    {
        const bool left = std::any_of(xs.begin(), xs.end(), [&](const Board* b) { return b->X < c->X; });
        const bool right = std::any_of(xs.begin(), xs.end(), [&](const Board* b) { return b->X > c->X; });
        const bool up = std::any_of(ys.begin(), ys.end(), [&](const Board* b) { return b->Y < c->Y; });
        const bool down = std::any_of(ys.begin(), ys.end(), [&](const Board* b) { return b->Y > c->Y; });
        return left != right && up != down;
    };
    struct Pass
    {
        m3::ItemType special;
        const char* sound;
    };
    const Pass kPasses[] = {{m3::ItemType::None, nullptr}, {m3::ItemType::Butterfly, "4m"},
                            {m3::ItemType::Line_Y, "4m"},  {m3::ItemType::Line_X, "4m"},
                            {m3::ItemType::Line_C, "tm"},  {m3::ItemType::Bomb, "tm"},
                            {m3::ItemType::Rainbow, "5m"}};
    for (int pass = 6; pass >= 0; --pass)
        for (Board* c : cells)
        {
            if (!c->IsMatchingCheck || !runs[static_cast<std::size_t>(c->Index())]) continue;
            const std::vector<Board*> xs = line(c, 1, 0), ys = line(c, 0, 1), sq = square(c);
            const std::size_t x = xs.size(), y = ys.size();
            const bool holds[] = {x == 2 || y == 2, sq.size() == 3,   x >= 3,
                                  y >= 3,           x >= 2 && y >= 2, x >= 2 && y >= 2 && isL(c, xs, ys),
                                  x >= 4 || y >= 4};
            if (!holds[pass]) continue;
            if (kPasses[pass].sound) mm.PlayEffectSound(kPasses[pass].sound);
            std::vector<Board*> matched;
            auto add = [&](Board* b)
            {
                if (std::find(matched.begin(), matched.end(), b) == matched.end()) matched.push_back(b);
            };
            for (Board* b : xs)
                add(b);
            if (pass == 1)
                for (Board* b : sq)
                    add(b);
            add(c);
            for (Board* b : ys)
                add(b);
            step.list_x = matched;
            if (pass == 0)
                c->m_NextItemType = m3::ItemType::None;
            else
                step.SetSpecailItem(c, kPasses[pass].special);
            for (Board* b : matched)
                b->IsMatchingCheck = false, b->IsMatchBrust = true;
            // Jam in the shape spreads over all of it.
            if (std::any_of(matched.begin(), matched.end(), [](const Board* b) { return b->IsJamBoard; }))
                for (Board* b : matched)
                    if (!b->IsJamBoard) b->JamPanelCreate(0.0f);
        }
    for (Board* b : cells)
        b->IsMatchingCheck = false;
}

TEST(MatchSearch, TheShapePassesTakeWhatThePlainPassesTake)
{
    std::mt19937 rng(2612);
    int specials = 0, matchedBoards = 0;
    for (int board = 0; board < 40; ++board)
    {
        const std::string map = board % 2 ? VariedMap(rng) : RandomMap(rng);
        const std::uint32_t marks = rng();
        // Half the boards look at their cells in a shuffled order.
        std::vector<int> order(81);
        for (int i = 0; i < 81; ++i)
            order[static_cast<std::size_t>(i)] = i;
        if (board % 4 >= 2) std::shuffle(order.begin(), order.end(), rng);
        std::array<Outcome, 2> outcome;
        std::array<std::string, 2> boards; // the two plays start from the same board
        for (int run = 0; run < 2; ++run)
        {
            test::PlayHarness h;
            ASSERT_TRUE(h.LoadMap(map)) << map;
            std::mt19937 same(marks);
            MarkBusy(h, same);
            Recolour(h, same);
            std::vector<Board*> cells;
            for (int i : order)
                cells.push_back(h.Match().m_ListBoard[static_cast<std::size_t>(i)]);
            for (Board* b : cells)
                b->IsMatchingCheck = true, b->IsMatchBrust = false;
            boards[static_cast<std::size_t>(run)] = h.DumpBoard();
            const std::size_t sounds = h.Sound().clips.size();
            if (run == 0)
                ReferencePasses(h, cells);
            else
                h.Match().Matching().CheckMatchCondition(cells, false);
            outcome[static_cast<std::size_t>(run)] = Observe(h, sounds);
            if (run == 1)
            {
                EXPECT_TRUE(std::none_of(cells.begin(), cells.end(), [](Board* b) { return b->IsMatchingCheck; }));
            }
        }
        ASSERT_EQ(boards[1], boards[0]);
        EXPECT_EQ(outcome[1].sounds, outcome[0].sounds) << map;
        EXPECT_EQ(outcome[1].burst, outcome[0].burst) << map;
        EXPECT_EQ(outcome[1].next, outcome[0].next) << map;
        EXPECT_EQ(outcome[1].lastMatched, outcome[0].lastMatched) << map;
        specials += static_cast<int>(outcome[0].sounds.size());
        matchedBoards += !outcome[0].burst.empty();
    }
    // The boards compared are mostly not at rest, and many of them make specials.
    EXPECT_GT(matchedBoards, 25);
    EXPECT_GT(specials, 20);
}

} // namespace
