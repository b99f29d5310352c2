/*
 * Checks the nine-by-nine grid of cells: neighbour lookup in three encodings, area and line
 * queries, world spacing and bounds, and then the play context kept for each scene. The grid tests
 * share a fixture that loads a small map, turn the returned cells into row-major indices and
 * compare those with hand-written lists, so the order of the cells counts too. The context test
 * builds its own scenes and needs no map.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/SceneContext.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::SQR_DIR;

// A null entry becomes -1, so a hole in a result shows up as a mismatch and not as a crash.
template <class Cells> std::vector<int> Indices(const Cells& cells)
{
    std::vector<int> out;
    for (const Board* b : cells)
        out.push_back(b ? b->Index() : -1);
    return out;
}

// Row-major with y growing downwards: (4, 3) gives 31. There is no range check, and x = 9 in row 0
// would name the same index as (0, 1), so callers keep both values in 0..8.
int Idx(int x, int y) { return x + 9 * y; }

class BoardGrid : public ::testing::Test
{
protected:
    test::PlayHarness h;
    // The map text names a single cell, yet the tests read cells up to (8, 8), so loading must
    // create the whole grid. A failed ASSERT here skips the test body.
    void SetUp() override { ASSERT_TRUE(h.LoadMap(".")); }
};

TEST_F(BoardGrid, NeighboursInEveryEncodingStopAtTheEdge)
{
    struct Case
    {
        int x, y;
        SQR_DIR dir;
        int expected; // -1 = no cell
    };
    // The corner rows catch a lookup that only steps the index: TOPRIGHT from (8, 0) would give 8
    // - 9 + 1 = 0 and BOTTOMLEFT from (0, 8) would give 72 + 9 - 1 = 80, both valid indices on the
    // opposite side.
    const Case cases[] = {
        {4, 4, SQR_DIR::TOP, Idx(4, 3)},
        {4, 4, SQR_DIR::BOTTOM, Idx(4, 5)},
        {4, 4, SQR_DIR::LEFT, Idx(3, 4)},
        {4, 4, SQR_DIR::RIGHT, Idx(5, 4)},
        {4, 4, SQR_DIR::TOPRIGHT, Idx(5, 3)},
        {4, 4, SQR_DIR::TOPLEFT, Idx(3, 3)},
        {4, 4, SQR_DIR::BOTTOMLEFT, Idx(3, 5)},
        {4, 4, SQR_DIR::BOTTOMRIGHT, Idx(5, 5)},
        {4, 4, SQR_DIR::NONE, -1},
        {0, 0, SQR_DIR::TOP, -1},
        {0, 0, SQR_DIR::LEFT, -1},
        {0, 0, SQR_DIR::TOPLEFT, -1},
        {8, 8, SQR_DIR::BOTTOM, -1},
        {8, 8, SQR_DIR::RIGHT, -1},
        {8, 0, SQR_DIR::TOPRIGHT, -1},
        {0, 8, SQR_DIR::BOTTOMLEFT, -1},
    };
    for (const Case& c : cases)
    {
        const Board* n = (*h.Cell(c.x, c.y))[c.dir];
        EXPECT_EQ(n ? n->Index() : -1, c.expected) << "(" << c.x << "," << c.y << ") " << m3::SQR_DIRName(c.dir);
    }
    const Board& centre = *h.Cell(4, 4);
    // The drop encoding (U D L R List) and the plain integer order (0 Top, 1 Bottom, 2 Right, 3 Left).
    EXPECT_EQ(centre[m3::DROP_DIR::U], centre.Top());
    EXPECT_EQ(centre[m3::DROP_DIR::D], centre.Bottom());
    EXPECT_EQ(centre[m3::DROP_DIR::L], centre.Left());
    EXPECT_EQ(centre[m3::DROP_DIR::R], centre.Right());
    EXPECT_EQ(centre[m3::DROP_DIR::List], nullptr);
    EXPECT_EQ(centre[0], centre.Top());
    EXPECT_EQ(centre[1], centre.Bottom());
    EXPECT_EQ(centre[2], centre.Right());
    EXPECT_EQ(centre[3], centre.Left());
    EXPECT_EQ(centre[4], nullptr);
    EXPECT_EQ(centre[-1], nullptr);
    // x needs its own bound, since 9 + 9 * 0 is still a valid index.
    EXPECT_EQ(h.Match().GetBoard(9, 0), nullptr);
    EXPECT_EQ(h.Match().GetBoard(0, -1), nullptr);
}

TEST_F(BoardGrid, AreaQueriesListCellsRowByRowAndSkipTheOutside)
{
    struct Case
    {
        int x, y;
        int range;
        bool boundary;
        bool twoByTwo;
        std::vector<int> expected;
    };
    // With boundary set the centre is left out. The 2 x 2 form grows right and down from its cell,
    // so at (8, 8) only one of its four cells remains.
    const Case cases[] = {
        {0, 0, 1, true, false, {Idx(1, 0), Idx(0, 1), Idx(1, 1)}},
        {4,
         4,
         1,
         true,
         false,
         {Idx(3, 3), Idx(4, 3), Idx(5, 3), Idx(3, 4), Idx(5, 4), Idx(3, 5), Idx(4, 5), Idx(5, 5)}},
        {4,
         4,
         1,
         false,
         false,
         {Idx(3, 3), Idx(4, 3), Idx(5, 3), Idx(3, 4), Idx(4, 4), Idx(5, 4), Idx(3, 5), Idx(4, 5), Idx(5, 5)}},
        {4, 4, 0, false, false, {Idx(4, 4)}},
        {4, 4, 0, false, true, {Idx(4, 4), Idx(5, 4), Idx(4, 5), Idx(5, 5)}},
        {8, 8, 0, false, true, {Idx(8, 8)}},
        // The ring of the 4 × 4 square around the 2 × 2 block at (4, 4): 12 cells.
        {4,
         4,
         1,
         true,
         true,
         {Idx(3, 3), Idx(4, 3), Idx(5, 3), Idx(6, 3), Idx(3, 4), Idx(6, 4), Idx(3, 5), Idx(6, 5), Idx(3, 6), Idx(4, 6),
          Idx(5, 6), Idx(6, 6)}},
    };
    for (const Case& c : cases)
    {
        const Board& b = *h.Cell(c.x, c.y);
        const auto got = c.twoByTwo ? b.GetBoardAround2X2(c.range, c.boundary) : b.GetBoardAround(c.range, c.boundary);
        EXPECT_EQ(Indices(got), c.expected) << "(" << c.x << "," << c.y << ") range " << c.range;
    }
}

TEST_F(BoardGrid, GetBoardDirWalksToTheEdgeOrTheLimit)
{
    const Board& b = *h.Cell(6, 2);
    // The limit counts the starting cell, and 0 means no limit: 2 gives (6, 2) and (7, 2).
    EXPECT_EQ(Indices(b.GetBoardDir(SQR_DIR::RIGHT, 0)), (std::vector<int>{Idx(6, 2), Idx(7, 2), Idx(8, 2)}));
    EXPECT_EQ(Indices(b.GetBoardDir(SQR_DIR::RIGHT, 2)), (std::vector<int>{Idx(6, 2), Idx(7, 2)}));
    EXPECT_EQ(Indices(b.GetBoardDir(SQR_DIR::TOPLEFT, 0)), (std::vector<int>{Idx(6, 2), Idx(5, 1), Idx(4, 0)}));
    EXPECT_EQ(Indices(b.GetBoardDir(SQR_DIR::NONE, 0)), (std::vector<int>{Idx(6, 2)}));
    EXPECT_TRUE(b.Equals(h.Cell(6, 2)));
    EXPECT_FALSE(b.Equals(h.Cell(2, 6)));
}

TEST_F(BoardGrid, CellsSitOnTheGridPitchInsideTheField)
{
    // These are (0, 0), (4, 4) and (8, 8). Rows run down while world y runs up, hence the minus:
    // the middle cell sits at (2.88, -2.88).
    for (int i : {0, 40, 80})
    {
        const Board& b = *h.Match().GetBoard(i);
        EXPECT_EQ(b.Index(), i);
        EXPECT_FLOAT_EQ(b.GetObject().LocalPosition().x, 0.72f * static_cast<float>(b.X));
        EXPECT_FLOAT_EQ(b.GetObject().LocalPosition().y, -0.72f * static_cast<float>(b.Y));
    }
}

// Each scene has its own play context; the bound scene's is remembered by the scene context, and one that was
// destroyed is never handed out again.
TEST(PlayContextLookup, EachSceneHasItsOwnAndADestroyedOneIsReplaced)
{
    eng::Scene a;
    eng::Scene b;
    m3::SceneContext context{a};
    m3::SceneContext::Bind bound{context};
    m3::PlayContext& pa = m3::PlayContext::For(a);
    EXPECT_EQ(&m3::PlayContext::For(a), &pa);
    EXPECT_EQ(m3::PlayContext::Current(), &pa);
    m3::PlayContext& pb = m3::PlayContext::For(b);
    EXPECT_NE(&pb, &pa);
    EXPECT_EQ(&m3::PlayContext::For(b), &pb);
    EXPECT_EQ(&m3::PlayContext::For(a), &pa);

    // Taken before the destruction, after which pa must not be used. Handles are compared because
    // a new object may reuse the old address.
    const eng::ObjectHandle old = pa.GetObject().GetHandle();
    pa.WarpCount = 5;
    a.Destroy(pa.GetObject());
    a.CommitPending();
    m3::PlayContext& fresh = m3::PlayContext::For(a);
    EXPECT_NE(fresh.GetObject().GetHandle(), old);
    EXPECT_EQ(fresh.WarpCount, 0);
}

} // namespace
