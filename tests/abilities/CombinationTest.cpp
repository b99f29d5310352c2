/*
 * Checks which ability a swapped pair selects and which of the two pieces runs it, without any
 * board. A hand-written table holds the expected answer for both orders of each combining pair,
 * and the main test walks the full square of kinds, treating a pair absent from the table as an
 * ordinary swap. ResolveCombine answers for a pair, SelectCombine for one running piece and its
 * partner, and the two must agree. The remaining tests cover runners and partners that must select
 * nothing.
 */
#include "abilities/Combination.h"

#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace m3
{
namespace
{

using CA = CombineAbility;
using IT = ItemType;

// Every kind a swap can meet on the board.
const std::vector<IT> kKinds{IT::Normal,   IT::Butterfly,  IT::Line_X,    IT::Line_Y,       IT::Line_C,
                             IT::Bomb,     IT::Rainbow,    IT::Donut,     IT::Spiral,       IT::JellyBear,
                             IT::TimeBomb, IT::Mystery,    IT::Chameleon, IT::JellyMon,     IT::Ghost,
                             IT::Key,      IT::BonusCross, IT::BonusBomb, IT::Misson_Food1, IT::Misson_Food6};

struct Expected
{
    // For a given pair this is the same in both orders; what changes with the drag is which piece
    // runs it.
    CA ability;
    IT runner; // the kind that runs it
};

// The whole table, one row per unordered pair that combines; every pair not listed is an ordinary swap.
std::map<std::pair<IT, IT>, Expected> Table()
{
    std::map<std::pair<IT, IT>, Expected> t;
    // Stores both orders, so the lookup needs no sorting. For two equal kinds both writes hit the
    // same entry.
    auto add = [&](IT a, IT b, CA ability, IT runner)
    {
        t[{a, b}] = {ability, runner};
        t[{b, a}] = {ability, runner};
    };
    add(IT::Butterfly, IT::Butterfly, CA::ButterflyButterfly, IT::Butterfly);
    add(IT::Butterfly, IT::Line_X, CA::LineXButterfly, IT::Line_X);
    add(IT::Butterfly, IT::Line_Y, CA::LineYButterfly, IT::Line_Y);
    add(IT::Butterfly, IT::Line_C, CA::CrossButterfly, IT::Line_C);
    add(IT::Butterfly, IT::Bomb, CA::BombButterfly, IT::Bomb);
    add(IT::Butterfly, IT::Rainbow, CA::RainbowButterfly, IT::Rainbow);
    // IT::None as runner is a marker: neither kind is preferred, so the test expects the first
    // piece to run.
    for (IT a : {IT::Line_X, IT::Line_Y})
        for (IT b : {IT::Line_X, IT::Line_Y})
            add(a, b, CA::LineLine, IT::None); // A runs
    for (IT a : {IT::Line_X, IT::Line_Y, IT::Line_C})
        add(IT::Line_C, a, CA::CrossLine, IT::Line_C);
    add(IT::Bomb, IT::Line_X, CA::BombLine, IT::Bomb);
    add(IT::Bomb, IT::Line_Y, CA::BombLine, IT::Bomb);
    add(IT::Bomb, IT::Line_C, CA::BombCross, IT::Bomb);
    add(IT::Bomb, IT::Bomb, CA::BombBomb, IT::Bomb);
    add(IT::Rainbow, IT::Line_X, CA::RainbowLine, IT::Rainbow);
    add(IT::Rainbow, IT::Line_Y, CA::RainbowLine, IT::Rainbow);
    add(IT::Rainbow, IT::Line_C, CA::RainbowCross, IT::Rainbow);
    add(IT::Rainbow, IT::Bomb, CA::RainbowBomb, IT::Rainbow);
    add(IT::Rainbow, IT::Rainbow, CA::RainbowRainbow, IT::Rainbow);
    // Donut, Spiral, the two bonus kinds and the food kinds are left out, so a rainbow swapped
    // with one of them is an ordinary swap.
    for (IT b : {IT::Normal, IT::JellyBear, IT::TimeBomb, IT::Mystery, IT::Chameleon, IT::JellyMon, IT::Key})
        add(IT::Rainbow, b, CA::RainbowNormal, IT::Rainbow);
    for (IT b : kKinds)
        add(IT::Ghost, b, CA::Ghost, IT::Ghost); // written last: the ghost wins every pair
    return t;
}

TEST(Combination, EveryPairSelectsItsAbilityAndRunner)
{
    const auto table = Table();
    int combining = 0;
    for (IT a : kKinds)
        for (IT b : kKinds)
        {
            // The 20 kinds give 400 ordered pairs, each resolved as if a had been pressed first.
            const CombineChoice choice = ResolveCombine(a, b);
            const auto it = table.find({a, b});
            const std::string pair = std::string(ItemTypeName(a)) + " + " + std::string(ItemTypeName(b));
            if (it == table.end())
            {
                EXPECT_EQ(choice.ability, CA::None) << pair << " is an ordinary swap";
                // Neither piece may claim the pair as runner, so the None above cannot hide an
                // ability that one direction would select.
                EXPECT_FALSE(SelectCombine(a, b) != CA::None || SelectCombine(b, a) != CA::None) << pair;
                continue;
            }
            ++combining;
            EXPECT_EQ(choice.ability, it->second.ability) << pair << " got " << CombineAbilityName(choice.ability);
            // Same-kind pairs (and line + line) are run by the first-pressed piece A.
            const IT runner = it->second.runner == IT::None || a == b ? a : it->second.runner;
            EXPECT_EQ(choice.aRuns ? a : b, runner) << pair;
            // Asks again from the chosen runner's side: for Normal + Rainbow the rainbow runs, and
            // SelectCombine(Rainbow, Normal) must give the same ability.
            EXPECT_EQ(SelectCombine(choice.aRuns ? a : b, choice.aRuns ? b : a), choice.ability) << pair;
        }
    // Guards against a table that matches nothing, with which the combining checks would never
    // run.
    EXPECT_GT(combining, 0);
}

TEST(Combination, PlainAndObstacleKindsRunNothing)
{
    // The question is one-sided: Normal running with Rainbow gives None, although the rainbow
    // running with Normal does combine.
    for (IT running : {IT::Normal, IT::Mystery, IT::Donut, IT::Spiral, IT::Key, IT::BonusBomb, IT::BonusCross,
                       IT::JellyBear, IT::Misson_Food1})
        for (IT partner : kKinds)
            EXPECT_EQ(SelectCombine(running, partner), CA::None)
                << ItemTypeName(running) << " with " << ItemTypeName(partner);
}

TEST(Combination, NoPartnerSelectsNothing)
{
    for (IT running : kKinds)
        EXPECT_EQ(SelectCombine(running, IT::None), CA::None) << ItemTypeName(running);
}

} // namespace
} // namespace m3
