// Which swap the hint shows when the stage prefers a piece kind, and how the tutorial focus marks its pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ColorType;
using m3::ItemType;
using m3::SQR_DIR;

struct Hint
{
    std::pair<int, int> mover;
    SQR_DIR dir;
    std::size_t cells;
};

// The hint search with the start fixed at the first candidate, so candidates are visited from the last cell back,
// and the directions tried in the order given.
Hint Search(test::PlayHarness& h, ItemType preferred, ColorType colour,
            std::vector<SQR_DIR> dirs = {SQR_DIR::TOP, SQR_DIR::LEFT, SQR_DIR::BOTTOM, SQR_DIR::RIGHT})
{
    m3::MatchManager& mm = h.Match();
    mm.m_CSD.hintItemType = preferred;
    mm.m_CSD.hintColorType = colour;
    mm.m_HintBoard = 0;
    mm.m_HintDirList = std::move(dirs);
    SQR_DIR dir = SQR_DIR::NONE;
    const std::vector<m3::Board*>& cells = mm.GetHintBoard(dir);
    if (cells.empty()) return {{-1, -1}, dir, 0};
    return {{cells.back()->X, cells.back()->Y}, dir, cells.size()};
}

// A stage from a map whose columns spawn nothing.
m3::Stage Closed(const std::string& map)
{
    m3::Stage stage = test::StageFromMap(map);
    stage.defaultSpawnLine.fill(false);
    return stage;
}

// The map above a plain line of three on the bottom row, the last cells of the board: the general search, which
// starts there, finds it first. Its mover is (3, 8), moving left.
std::string WithPlainLast(std::string map)
{
    const auto rows = static_cast<int>(std::count(map.begin(), map.end(), '\n'));
    for (int y = rows; y < 8; ++y)
        map += "_\n";
    return map + "P P O P\n";
}

TEST(HintRules, APreferredKindFindsItsShapeBeforeTheGeneralSearch)
{
    struct Case
    {
        const char* name;
        std::string map;
        ItemType preferred;
        ColorType colour;
        Hint want;
        Hint general; // the same board without a preference
    };
    const Hint plain{{3, 8}, SQR_DIR::LEFT, 3};
    const std::vector<Case> cases = {
        {"a rainbow: the line of five",
         WithPlainLast("_ _ R _ _\nR R B R R\n_\n"),
         ItemType::Rainbow,
         ColorType::None,
         {{2, 0}, SQR_DIR::BOTTOM, 5},
         plain},
        {"a rainbow without a line of five falls back to the general search",
         WithPlainLast("_ _ R _ _\nY R B R R\n_\n"), ItemType::Rainbow, ColorType::None, plain, plain},
        {"a line piece: the line of four",
         WithPlainLast("_ _ R _\nR R B R\n_\n"),
         ItemType::Line_X,
         ColorType::None,
         {{2, 0}, SQR_DIR::BOTTOM, 4},
         plain},
        {"the other line piece: the line of four",
         WithPlainLast("_ _ R _\nR R B R\n_\n"),
         ItemType::Line_Y,
         ColorType::None,
         {{2, 0}, SQR_DIR::BOTTOM, 4},
         plain},
        {"a cross piece: the corner of two runs",
         WithPlainLast("G\nG\nB G G\nG\n"),
         ItemType::Line_C,
         ColorType::None,
         {{0, 3}, SQR_DIR::TOP, 5},
         plain},
        {"a butterfly: the square",
         WithPlainLast("B B\nB G\n_ B\n"),
         ItemType::Butterfly,
         ColorType::None,
         {{1, 2}, SQR_DIR::TOP, 4},
         plain},
        // Without the plain line the general search takes the square's mover first; the plain preference wants a
        // line of three and finds the other blue piece that makes one.
        {"a plain piece: a line of three, not the square",
         "B B\nB G\n_ B\n",
         ItemType::Normal,
         ColorType::None,
         {{0, 1}, SQR_DIR::RIGHT, 3},
         {{1, 2}, SQR_DIR::TOP, 4}},
        {"the last kind: a combination",
         WithPlainLast("Line_X:R Line_Y:B\n_\n_\n_\n"),
         ItemType::CondItem_Last,
         ColorType::None,
         {{1, 0}, SQR_DIR::LEFT, 2},
         plain},
        {"a bomb prefers nothing: the general search", WithPlainLast("_ _ R _ _\nR R B R R\n_\n"), ItemType::Bomb,
         ColorType::None, plain, plain},
        // Two lines of four; the red one comes first in the search.
        {"a line piece without a colour: the first line of four",
         WithPlainLast("_ _ B _\nB B G B\n_ _ R _\nR R G R\n"),
         ItemType::Line_X,
         ColorType::None,
         {{2, 2}, SQR_DIR::BOTTOM, 4},
         plain},
        {"a line piece of a colour: the line of four of that colour",
         WithPlainLast("_ _ B _\nB B G B\n_ _ R _\nR R G R\n"),
         ItemType::Line_X,
         ColorType::BLUE,
         {{2, 0}, SQR_DIR::BOTTOM, 4},
         plain},
        {"a colour that has no such line: the general search", WithPlainLast("_ _ B _\nB B G B\n_ _ R _\nR R G R\n"),
         ItemType::Line_X, ColorType::YELLOW, plain, plain},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadStage(Closed(c.map)));
        const Hint general = Search(h, ItemType::None, ColorType::None);
        EXPECT_EQ(general.mover, c.general.mover);
        EXPECT_EQ(general.dir, c.general.dir);
        EXPECT_EQ(general.cells, c.general.cells);
        const Hint got = Search(h, c.preferred, c.colour);
        EXPECT_EQ(got.mover, c.want.mover);
        EXPECT_EQ(got.dir, c.want.dir);
        EXPECT_EQ(got.cells, c.want.cells);
    }
}

// Without a preference, each piece is asked for its biggest shape first, whatever direction makes it, and a swap
// that combines two specials beats any line the piece could make. The direction order is set so that the smaller
// shape would be met first.
TEST(HintRules, TheGeneralSearchTakesAPiecesBiggestShapeAndACombinationOverALine)
{
    struct Case
    {
        const char* name;
        const char* map;
        std::vector<SQR_DIR> dirs; // the order the directions are tried in
        Hint want;
    };
    const std::vector<Case> cases = {
        {"up makes five, down three: five",
         "R R G R R\n_ _ R _ _\n_ R B R _\n",
         {SQR_DIR::BOTTOM, SQR_DIR::LEFT, SQR_DIR::TOP, SQR_DIR::RIGHT},
         {{2, 1}, SQR_DIR::TOP, 5}},
        {"left makes four, right combines with a rainbow: the combination",
         "_ R _ _\n_ G Line_X:R Rainbow:-\n_ R _ _\n_ R _ _\n",
         {SQR_DIR::TOP, SQR_DIR::LEFT, SQR_DIR::BOTTOM, SQR_DIR::RIGHT},
         {{2, 1}, SQR_DIR::RIGHT, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadStage(Closed(c.map)));
        const Hint got = Search(h, ItemType::None, ColorType::None, c.dirs);
        EXPECT_EQ(got.mover, c.want.mover);
        EXPECT_EQ(got.dir, c.want.dir);
        EXPECT_EQ(got.cells, c.want.cells);
    }
}

// ---- Focus ----------------------------------------------------------------------------------------------------

struct Pose
{
    eng::Vec3 pos;
    float scale;
};

Pose PoseOf(test::PlayHarness& h, int x, int y)
{
    const eng::Object& o = h.ItemAt(x, y)->GetObject();
    return {o.LocalPosition(), o.LocalScale().x};
}

constexpr int kLeg = 42; // frames of one 0.7 s leg of the marks' loops

m3::Stage FocusStage(const char* map, std::vector<std::pair<int, int>> focus)
{
    m3::Stage stage = test::StageFromMap(map);
    stage.defaultSpawnLine.fill(false);
    for (const auto& [x, y] : focus)
        stage.focus.push_back(x + 9 * y);
    return stage;
}

// The focused pieces all come forward and pulse; only a piece whose swap makes a match of exactly the focused pieces
// rocks toward it. No hint is offered on top.
TEST(Focus, ThePieceToMoveRocksTowardItsSwapAndEveryFocusedPiecePulses)
{
    struct Case
    {
        const char* name;
        std::vector<int> xs;      // focused cells of the top row, in the focus order
        std::vector<float> rocks; // per focused piece: how far it has rocked along x after one leg
    };
    const std::vector<Case> cases = {
        // The mover is listed last: the direction goes to whichever piece finds it.
        {"the three pieces of the line", {0, 1, 3}, {0.0f, 0.0f, -0.1f}},
        {"two of them: no swap makes a match of just these", {0, 3}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadStage(FocusStage("R R B R\n", {})));
        std::vector<Pose> before;
        for (int x : c.xs)
            before.push_back(PoseOf(h, x, 0));
        h.Match().m_CSD.focus = c.xs;
        h.Match().FocusShow();
        EXPECT_TRUE(h.Match().m_IsFocus);
        ASSERT_EQ(h.Match().List_FocusItem.size(), c.xs.size());
        h.Step(kLeg);
        for (std::size_t k = 0; k < c.xs.size(); ++k)
        {
            SCOPED_TRACE("piece at x " + std::to_string(c.xs[k]));
            const Pose now = PoseOf(h, c.xs[k], 0);
            EXPECT_NEAR(now.pos.z, before[k].pos.z - 0.11f, 1e-4f); // forward, no further: its neighbour is blue
            EXPECT_NEAR(now.scale, 1.2f, 0.02f);
            EXPECT_NEAR(now.pos.x - before[k].pos.x, c.rocks[k], 0.01f);
        }
        EXPECT_FALSE(h.Match().m_HintOffer);
    }
}

// Two focused specials that combine: the first one rocks toward the second, in front of it; the second, listed
// later, only pulses. The tutorial hands the pieces, not the cells.
TEST(Focus, OnlyTheFirstPieceWithASwapRocksTheOthersOnlyPulse)
{
    struct Case
    {
        const char* name;
        const char* map;
    };
    for (const Case& c : {Case{"two line pieces", "Line_X:R Line_Y:B\n"},
                          Case{"two rainbows, which match nothing but combine", "Rainbow:- Rainbow:-\n"}})
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadStage(FocusStage(c.map, {})));
        const Pose first = PoseOf(h, 0, 0);
        const Pose second = PoseOf(h, 1, 0);
        h.Match().FocusShow({h.ItemAt(0, 0), h.ItemAt(1, 0)});
        EXPECT_EQ(h.Match().m_CSD.focus, (std::vector<int>{0, 1}));
        h.Step(kLeg);
        const Pose a = PoseOf(h, 0, 0);
        const Pose b = PoseOf(h, 1, 0);
        EXPECT_NEAR(a.pos.x - first.pos.x, 0.1f, 0.01f);
        EXPECT_NEAR(a.pos.z, first.pos.z - 0.12f, 1e-4f); // in front of the focused neighbour
        EXPECT_NEAR(b.pos.x, second.pos.x, 1e-4f);
        EXPECT_NEAR(b.pos.z, second.pos.z - 0.11f, 1e-4f);
        EXPECT_NEAR(a.scale, 1.2f, 0.02f);
        EXPECT_NEAR(b.scale, 1.2f, 0.02f);
    }
}

// A focus is shown at the first wait and blocks the hint while it lasts; the move takes it away. A focus whose
// cells hold no piece shows nothing and must not block the hint for the rest of the stage.
TEST(Focus, AShownFocusHoldsTheHintBackAndAnEmptyOneDoesNot)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> focus;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"the pieces of the only move", {{0, 0}, {1, 0}, {3, 0}}, true},
        {"cells without pieces", {{4, 0}, {5, 0}}, false},
        {"no focus", {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        ASSERT_TRUE(h.StartStage(FocusStage("R R B R #\nG Y G B #\n", c.focus)));
        m3::MatchManager& mm = h.Match();
        EXPECT_EQ(mm.m_IsFocus, c.shown);
        EXPECT_EQ(mm.List_FocusItem.size(), c.shown ? 3u : 0u);
        h.Step(4 * 60); // past the 3 s after which an idle player gets a hint
        EXPECT_EQ(mm.m_HintOffer, !c.shown);
        if (!c.shown) continue;
        m3::Item* mover = h.ItemAt(3, 0);
        h.Swap(3, 0, 2, 0);
        ASSERT_TRUE(h.RunUntil([&] { return !h.InWait(); }, 60));
        h.Step();
        EXPECT_FALSE(mm.m_IsFocus);
        EXPECT_TRUE(mm.List_FocusItem.empty());
        EXPECT_FALSE(mm.FocusContainsItem(mover));
    }
}

} // namespace
