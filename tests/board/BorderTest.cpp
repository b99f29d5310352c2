#include "board/Border.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using m3::Border;
using P = Border::Point;

Border::ListMeshInfo Grid(const std::vector<P>& cells, int maxX, int minY, int maxY, bool exist)
{
    Border::ListMeshInfo g;
    g.minY = minY;
    g.maxX = maxX;
    g.maxY = maxY;
    for (int y = minY; y <= maxY; ++y)
        for (int x = 0; x <= maxX; ++x)
            g.cells.push_back({x, y, !exist, 0});
    for (const P& c : cells)
        g.Item(c.x, c.y)->Exist = exist;
    return g;
}

TEST(Border, ASingleCellTracesItsFourCornersAndRoundsEach)
{
    Border::ListMeshInfo g = Grid({{0, 0}}, 0, 0, 0, true);
    EXPECT_EQ(Border::ConnectedComponentLabeling(g, true), 1);
    EXPECT_EQ(Border::CheckMarchingSquare(g, -1, -1, 1), 4);
    const auto trace = Border::DetectingMarchingSquares(g, 1);
    ASSERT_TRUE(trace);
    const std::vector<P> expected{{-1, -1}, {0, -1}, {0, 0}, {-1, 0}, {-1, -1}};
    EXPECT_EQ(*trace, expected);

    std::vector<eng::Vec3> loop;
    for (const P& p : *trace)
        loop.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
    const auto rounded = Border::MakeRound(loop, 0.1f);
    ASSERT_EQ(rounded.size(), 13u); // four corners of three points, and the closing copy
    EXPECT_FLOAT_EQ(rounded.front().x, rounded.back().x);
    EXPECT_FLOAT_EQ(rounded.front().y, rounded.back().y);
    // The first corner (-1, -1) with prev (-1, 0) and next (0, -1): p + dPrev r, p + (dPrev + dNext) r 0.3, p + dNext
    // r.
    EXPECT_FLOAT_EQ(rounded[0].y, -0.9f);
    EXPECT_FLOAT_EQ(rounded[1].x, -0.97f);
    EXPECT_FLOAT_EQ(rounded[1].y, -0.97f);
    EXPECT_FLOAT_EQ(rounded[2].x, -0.9f);

    const auto mesh = Border::CreateBorderMesh({{2, 3}}, 0.72f, 0.07f, 0.15f, 3.0f);
    EXPECT_EQ(mesh.vertices.size(), 2u * 13u);
    EXPECT_EQ(mesh.triangles.size(), 6u * 12u);
    for (const eng::Vec3& v : mesh.vertices)
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
}

TEST(Border, TwoCellsTouchingAtACornerAreOneGroupTracedThroughASaddle)
{
    Border::ListMeshInfo g = Grid({{0, 0}, {1, 1}}, 1, 0, 1, true);
    EXPECT_EQ(Border::ConnectedComponentLabeling(g, true), 1);
    EXPECT_EQ(Border::CheckMarchingSquare(g, 0, 0, 1), 5);
    const auto trace = Border::DetectingMarchingSquares(g, 1);
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->size(), 9u); // eight edges around both cells, start at both ends
    int throughCentre = 0;
    for (const P& p : *trace)
        throughCentre += p == P{0, 0} ? 1 : 0;
    EXPECT_EQ(throughCentre, 2); // the shared corner is passed twice

    Border::ListMeshInfo four = Grid({{0, 0}, {1, 1}}, 1, 0, 1, true);
    EXPECT_EQ(Border::ConnectedComponentLabeling(four, false), 2); // 4-connected they are apart
}

TEST(Border, ARingGetsAnOuterLoopAndAReversedHoleLoop)
{
    std::vector<P> ring;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (!(x == 1 && y == 1)) ring.push_back({x, y});
    const auto mesh = Border::CreateBorderMesh(ring, 1.0f, 0.1f, 0.2f, 1.0f);
    // Outer: 12 unit edges, 4 corners rounded -> 12 + 8 + 1 points; hole: 4 edges, 4 corners -> 4 + 8 + 1.
    EXPECT_EQ(mesh.vertices.size(), 2u * (21u + 13u));
    // The hole's pairs are swapped, so in both loops a pair's first vertex lies away from the cells: outside the
    // block for the outer loop, inside the hole for the hole loop (texture v = 0 always faces the empty side).
    const eng::Vec3 centre{1.0f, 1.0f, 0.0f}; // the centre of the block and of its hole (cell 1, 1)
    auto dist = [&](eng::Vec3 v) { return std::hypot(v.x - centre.x, v.y - centre.y); };
    EXPECT_GT(dist(mesh.vertices[0]), dist(mesh.vertices[1]));
    EXPECT_LT(dist(mesh.vertices[2 * 21]), dist(mesh.vertices[2 * 21 + 1]));
}

TEST(Border, ANotchOpenToTheBorderIsNoHole)
{
    // A 3 x 3 block without the centre cell of one side: the empty cell touches the grid's edge, on each side.
    for (const P notch : {P{1, 0}, P{1, 2}, P{0, 1}, P{2, 1}})
    {
        std::vector<P> cells;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (!(P{x, y} == notch)) cells.push_back({x, y});
        const auto mesh = Border::CreateBorderMesh(cells, 1.0f, 0.1f, 0.2f, 1.0f);
        // One loop only, no hole loop beside it: a single strip over every traced point.
        ASSERT_EQ(mesh.vertices.size() % 2, 0u);
        const std::size_t points = mesh.vertices.size() / 2;
        EXPECT_EQ(mesh.triangles.size(), 6 * (points - 1)) << notch.x << "," << notch.y; // one strip
    }
    EXPECT_TRUE(Border::CreateBorderMesh({}, 1.0f, 0.1f, 0.2f, 1.0f).vertices.empty());
}

TEST(Border, StraightPointsStayAndTheStripRepeatsWholeTimesSplitAtWholeU)
{
    const std::vector<eng::Vec3> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const auto rounded = Border::MakeRound(line, 0.1f);
    EXPECT_FLOAT_EQ(rounded[3].x, 1.0f); // (1, 0) lies on a straight edge and stays

    const std::vector<eng::Vec3> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    const auto strip = Border::CreateLineMesh(square, 0.2f, 1.5f, false, true, false, Border::LineOffset::Centered);
    ASSERT_EQ(strip.vertices.size(), 10u);
    EXPECT_EQ(strip.triangles.size(), 24u);
    EXPECT_FLOAT_EQ(strip.uv.back().x, 12.0f); // round(8) * 1.5
    // Mitred corners: the corner vertices sit on the diagonal at half the width / sin 45.
    EXPECT_NEAR(std::hypot(strip.vertices[2].x - 2.0f, strip.vertices[2].y), 0.1f * std::sqrt(2.0f), 1e-5f);

    std::vector<eng::Vertex> vertices;
    std::vector<int> indices;
    Border::SplitAtWholeU(strip, vertices, indices);
    EXPECT_EQ(vertices.size(), 4u * 12u); // each side spans u 3: three pieces each
    for (const eng::Vertex& v : vertices)
    {
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
    }
}

TEST(Border, ThePiecesOfACutSegmentOverlapAndTheBandIsRasterisedAtItsDrawnSize)
{
    // One straight segment 0..2 at 1.5 repeats per unit: u 0..3, three pieces; each inner cut reaches 0.01 on.
    const std::vector<eng::Vec3> line{{0, 0, 0}, {2, 0, 0}};
    const auto strip = Border::CreateLineMesh(line, 0.2f, 1.5f, false, false, false, Border::LineOffset::Centered);
    std::vector<eng::Vertex> vertices;
    std::vector<int> indices;
    Border::SplitAtWholeU(strip, vertices, indices, 0.01f);
    ASSERT_EQ(vertices.size(), 12u);
    const float cut = 2.0f / 3.0f;
    EXPECT_NEAR(vertices[2].pos.x, cut + 0.01f, 1e-4f); // first piece's end, past the cut
    EXPECT_NEAR(vertices[4].pos.x, cut, 1e-4f);         // the next piece starts on it
    EXPECT_NEAR(vertices[10].pos.x, 2.0f, 1e-4f);       // the segment's own end is not stretched
    EXPECT_FLOAT_EQ(vertices[2].uv.x, 1.0f);

    // One repeat (1/3 unit) by the band's width (0.15) in output pixels: 81 px per unit -> 27 x 12.
    const Border border;
    EXPECT_EQ(border.BandPixels(81.0f), std::make_pair(27, 12));
    EXPECT_EQ(border.BandPixels(162.0f), std::make_pair(54, 24));
}

TEST(Border, RepeatedPointsAndALineFoldingBackGiveNoNaN)
{
    // A tile list naming one cell twice builds the same outline as naming it once.
    const auto once = Border::CreateBorderMesh({{1, 1}, {2, 1}}, 0.72f, 0.07f, 0.15f, 3.0f);
    const auto twice = Border::CreateBorderMesh({{1, 1}, {2, 1}, {1, 1}}, 0.72f, 0.07f, 0.15f, 3.0f);
    ASSERT_EQ(once.vertices.size(), twice.vertices.size());
    for (std::size_t i = 0; i < once.vertices.size(); ++i)
        EXPECT_FLOAT_EQ(once.vertices[i].x, twice.vertices[i].x);

    // A repeated point (a zero-length segment) and a line that turns straight back (a zero angle at its miter).
    const std::vector<eng::Vec3> line{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
    for (const bool closed : {false, true})
    {
        const auto strip = Border::CreateLineMesh(line, 0.2f, 1.0f, false, closed, false, Border::LineOffset::Centered);
        ASSERT_EQ(strip.vertices.size(), 2 * line.size());
        for (const eng::Vec3& v : strip.vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << closed;
        for (const eng::Vec2& uv : strip.uv)
            EXPECT_TRUE(std::isfinite(uv.x)) << closed;
    }
    const auto rounded = Border::MakeRound(line, 0.1f);
    for (const eng::Vec3& v : rounded)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

} // namespace
