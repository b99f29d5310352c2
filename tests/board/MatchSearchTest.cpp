// The cell's own match search and the matching step's run search, against the three single searches they stand
// for, over many random boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MatchingStep.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;

// A 9 × 9 map of three colours (runs and squares everywhere), with a few holes and empty cells.
std::string RandomMap(std::mt19937& rng)
{
    static const char* kTokens[] = {"R", "Y", "B", "R", "Y", "B", "R", "Y", "B", "_", "."};
    std::uniform_int_distribution<int> pick(0, 10);
    std::string map;
    for (int y = 0; y < 9; ++y)
    {
        for (int x = 0; x < 9; ++x)
            map += std::string(x ? " " : "") + kTokens[pick(rng)];
        map += "\n";
    }
    return map;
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

} // namespace
