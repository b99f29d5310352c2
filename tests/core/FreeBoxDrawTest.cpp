/*
 * Checks the two halves of opening a free box: a weighted draw that picks a row, and the reading
 * of that row into a prize and a count. The draw is scripted where the exact row matters and
 * seeded where just the stored sums do.
 */
#include "core/FreeBoxDraw.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace m3
{
namespace
{

std::vector<FreeBox> Rows(std::initializer_list<int> rates)
{
    std::vector<FreeBox> rows;
    int index = 0;
    for (const int rate : rates)
        rows.push_back({index++, 0, "coin", 10, rate, -99, 0, 0});
    return rows;
}

TEST(FreeBoxDraw, TheDrawFallsUnderTheRunningSumsAndAnAllZeroTableGivesTheLastRow)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int> rates;
        int draw;
        int row;
    };
    // Rates 30, 20, 10 give the sums 30, 50, 60, and the first sum above the draw wins: 29 stays
    // in row 0, 30 moves on to row 1. With 30, 0, 10 the sums are 30, 30, 40, so a draw of 30
    // passes row 1 and lands in row 2.
    const Case cases[] = {
        {"first value, first row", {30, 20, 10}, 0, 0},         {"last value of the first row", {30, 20, 10}, 29, 0},
        {"first value of the second row", {30, 20, 10}, 30, 1}, {"last value, last row", {30, 20, 10}, 59, 2},
        {"a row of rate 0 is never drawn", {30, 0, 10}, 30, 2}, {"all zero: the last row", {0, 0, 0}, 0, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<FreeBox> rows = Rows(c.rates);
        eng::ScriptedRandom random;
        random.PushInt(c.draw);
        const FreeBox* got = DrawFreeBox(rows, random);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->index, c.row);
    }
    // The sums are written again on every draw, whatever the rows held.
    std::vector<FreeBox> rows = Rows({30, 20, 10});
    eng::SeededRandom random;
    (void)DrawFreeBox(rows, random);
    rows[0].rate1 = 5;
    (void)DrawFreeBox(rows, random);
    EXPECT_EQ(rows[0].accumulateRate1, 5);
    // With the first rate lowered to 5 the sums become 5, 25 and 35.
    EXPECT_EQ(rows[2].accumulateRate1, 35);
    std::vector<FreeBox> none;
    EXPECT_EQ(DrawFreeBox(none, random), nullptr);
}

TEST(FreeBoxDraw, ABoosterRowNamesItsBoosterByDigitsAndBadDigitsGiveNoPrize)
{
    struct Case
    {
        int type;
        const char* kind;
        int prize;
        int count;
    };
    // The number in the name counts from 1 and the prize from 0, so "item3" is booster 2. The
    // digit may stand inside the name, as in "it2em".
    const Case cases[] = {{0, "coin", FreeBoxPrize::kPrizeCoins, 7},
                          {1, "item1", 0, 7},
                          {1, "item3", 2, 7},
                          {1, "it2em", 1, 7},
                          {1, "item", FreeBoxPrize::kPrizeNone, 0},
                          {1, "item0", FreeBoxPrize::kPrizeNone, 0},
                          {1, "item4", FreeBoxPrize::kPrizeNone, 0},
                          {1, "item99999999999", FreeBoxPrize::kPrizeNone, 0},
                          {2, "item1", FreeBoxPrize::kPrizeNone, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const FreeBoxPrize prize = FreeBoxPrizeOf({0, c.type, c.kind, 7, 10, 0, 10, 0});
        EXPECT_EQ(prize.type, c.prize);
        EXPECT_EQ(prize.count, c.count);
    }
}

} // namespace
} // namespace m3
