// The goal-aware players' scoring, on small boards written as text: the swap they rate best is the one a player
// reading the goals would make.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/MovePlayer.h"

namespace m3
{
namespace
{

// Rows of the board from the top: R Y G B P O are plain pieces of that colour, '.' a hole, '#' a tile whose
// piece cannot move or match. Cells left out of the rows are holes.
BoardView Board(const std::vector<std::string>& rows)
{
    BoardView v;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x)
        {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            CellView& cell = v.At(x, y);
            if (c == '.') continue;
            cell.tile = true;
            if (c == '#') continue;
            static const std::string kColours = "RYGBPO";
            const auto colour = kColours.find(c);
            cell.swappable = true;
            cell.matchable = colour != std::string::npos;
            cell.color = colour == std::string::npos ? ColorType::None : static_cast<ColorType>(colour + 1);
            cell.item = ItemType::Normal;
        }
    return v;
}

int Cell(int x, int y) { return x + 9 * y; }

// The best-rated swap, as an unordered pair of cells.
std::pair<int, int> Best(const BoardView& v, int cascades = 0)
{
    const std::vector<ScoredSwap> swaps = ScoreSwaps(v, cascades);
    EXPECT_FALSE(swaps.empty());
    if (swaps.empty()) return {-1, -1};
    const ScoredSwap& best =
        *std::max_element(swaps.begin(), swaps.end(), [](const auto& a, const auto& b) { return a.score < b.score; });
    return {std::min(best.from, best.to), std::max(best.from, best.to)};
}

// Two swaps make a three: one of red pieces in the top row, one of blue pieces in the bottom row; the player
// takes the one the goals value.
BoardView TwoChoices()
{
    return Board({
        "RRGR",
        "GYPY",
        "YPYG",
        "BBGB",
    });
}

TEST(MovePlayer, TakesTheSwapThatServesTheGoals)
{
    const std::pair<int, int> red{Cell(2, 0), Cell(3, 0)};
    const std::pair<int, int> blue{Cell(2, 3), Cell(3, 3)};
    struct Case
    {
        const char* goal;
        void (*set)(BoardView&);
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {"a blue colour goal", [](BoardView& v) { v.colour[static_cast<int>(ColorType::BLUE)] = 1.0f; }, blue},
        {"a red colour goal", [](BoardView& v) { v.colour[static_cast<int>(ColorType::RED)] = 1.0f; }, red},
        {"a cage on a blue cell", [](BoardView& v) { v.At(0, 3).hit = 2.0f; }, blue},
        {"a block beside the red run", [](BoardView& v) { v.At(0, 1).beside = 2.0f; }, red},
        // Clearing the bottom row brings a collectable above it one cell lower; the top row lies above nothing.
        {"a collectable over the blue run", [](BoardView& v) { v.At(1, 2).collect = 3.0f; }, blue},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.goal);
        BoardView v = TwoChoices();
        c.set(v);
        // A small pull the other way, so that a rule that counted nothing would pick the other swap.
        v.colour[static_cast<int>(c.expected == blue ? ColorType::RED : ColorType::BLUE)] += 0.2f;
        EXPECT_EQ(Best(v), c.expected);
    }
}

TEST(MovePlayer, ListsOnlySwapsThatMatchOrCombine)
{
    BoardView v = Board({
        "RGBR",
        "GBRG",
        "BRGB",
    });
    EXPECT_TRUE(ScoreSwaps(v, 2).empty());
    // Two specials side by side combine, with no match needed.
    v.At(0, 0).item = ItemType::Line_X;
    v.At(1, 0).item = ItemType::Bomb;
    const std::vector<ScoredSwap> swaps = ScoreSwaps(v, 0);
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(std::min(swaps[0].from, swaps[0].to), Cell(0, 0));
    EXPECT_EQ(std::max(swaps[0].from, swaps[0].to), Cell(1, 0));
    // A fixed cell moves nothing: a swap onto it is no swap.
    BoardView fixed = Board({
        "RR#R",
        "GBPG",
    });
    EXPECT_TRUE(ScoreSwaps(fixed, 0).empty());
}

// An open combination goal makes combining two specials the move, over a plain match that serves a colour goal.
TEST(MovePlayer, CombinesSpecialsWhenACombinationGoalIsOpen)
{
    BoardView v = TwoChoices();
    v.colour[static_cast<int>(ColorType::BLUE)] = 1.0f;
    v.At(0, 1).item = ItemType::Bomb;
    v.At(0, 2).item = ItemType::Bomb;
    v.combination = 40.0f;
    EXPECT_EQ(Best(v), (std::pair<int, int>{Cell(0, 1), Cell(0, 2)}));
}

// Looking past the swap: only the look-ahead sees that one swap's fall lines up a second run of reds.
TEST(MovePlayer, LookAheadCountsTheCascadeASwapSetsOff)
{
    const BoardView v = [&]
    {
        BoardView b = Board({
            "GRYBG",
            "YBRGY",
            "RYGRR",
            "BRRPR",
        });
        b.colour[static_cast<int>(ColorType::RED)] = 1.0f;
        return b;
    }();
    auto scoreOf = [&](int cascades, int a, int b)
    {
        for (const ScoredSwap& s : ScoreSwaps(v, cascades))
            if (std::min(s.from, s.to) == std::min(a, b) && std::max(s.from, s.to) == std::max(a, b)) return s.score;
        ADD_FAILURE() << "no swap " << a << "-" << b;
        return 0.0f;
    };
    // (0,2)<->(0,3) makes R R R on the bottom row's left; the three columns fall by one and bring R R R
    // together in the row above. (3,2)<->(3,3) makes four reds on the bottom row; nothing follows.
    const float plainA = scoreOf(0, Cell(0, 2), Cell(0, 3));
    const float deepA = scoreOf(3, Cell(0, 2), Cell(0, 3));
    const float plainB = scoreOf(0, Cell(3, 2), Cell(3, 3));
    const float deepB = scoreOf(3, Cell(3, 2), Cell(3, 3));
    EXPECT_GE(deepA, plainA);
    EXPECT_GE(deepB, plainB);
    EXPECT_GT(deepA - plainA, deepB - plainB);
}

TEST(MovePlayer, NamesRoundTrip)
{
    for (AutoPlayer p : {AutoPlayer::Hint, AutoPlayer::Casual, AutoPlayer::Expert, AutoPlayer::Random})
        EXPECT_EQ(AutoPlayerFromName(AutoPlayerName(p)), p);
    EXPECT_FALSE(AutoPlayerFromName("Expert").has_value());
}

} // namespace
} // namespace m3
