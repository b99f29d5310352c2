/*
 * Checks how a textured band is cut into quads so that each quad lies within one copy of the
 * texture. The band comes either as a centre line with a width or as a strip of edge point pairs
 * that carry a running u. AppendRepeatingBand adds one command to the list, and Pieces reads its
 * vertices back in groups of four for the tests to compare. Refused input must give null and leave
 * the list without commands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RepeatingBand.h"

namespace
{

using eng::BandPair;
using eng::DrawList;
using eng::DrawSpace;
using eng::Vec2;

struct Piece // one split quad as emitted: 4 vertices a0, b0, a1, b1
{
    Vec2 a0, b0, a1, b1;
    // Texture coordinate at the start and end cut, local to one copy: 0 to 1, not the running u of
    // the strip.
    float u0, u1;
};

std::vector<Piece> Pieces(const DrawList& list, const eng::DrawCommand& c)
{
    std::vector<Piece> out;
    EXPECT_EQ(c.vertexCount % 4, 0u);
    // Two triangles per quad: 3 pieces have 12 vertices and 18 indices.
    EXPECT_EQ(c.indexCount, c.vertexCount / 4 * 6);
    // EXPECT does not stop the function, so the q + 3 bound keeps reads inside the command even
    // when the count is no multiple of four.
    for (std::uint32_t q = 0; q + 3 < c.vertexCount; q += 4)
    {
        const eng::Vertex* v = &list.Vertices()[c.firstVertex + q];
        EXPECT_EQ(v[0].uv.x, v[1].uv.x); // both edges of a cut share u
        EXPECT_EQ(v[2].uv.x, v[3].uv.x);
        EXPECT_EQ(v[0].uv.y, 0.0f);
        EXPECT_EQ(v[1].uv.y, 1.0f);
        out.push_back({v[0].pos, v[1].pos, v[2].pos, v[3].pos, v[0].uv.x, v[2].uv.x});
    }
    return out;
}

void ExpectNear(Vec2 actual, Vec2 expected, int piece)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "piece " << piece;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "piece " << piece;
}

TEST(RepeatingBand, StraightLineIsCutAtEveryWholeRepeat)
{
    DrawList list;
    const Vec2 line[] = {{0, 0}, {2.5f, 0}};
    eng::DrawCommand* c = eng::AppendRepeatingBand(list, 7, DrawSpace::World, 0.5f, line, 1.0f, 1.0f, {}, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->texture, 7u);
    EXPECT_EQ(c->z, 0.5f);
    const std::vector<Piece> p = Pieces(list, *c);
    ASSERT_EQ(p.size(), 3u);
    const float xs[] = {0.0f, 1.0f, 2.0f, 2.5f};
    // 2.5 units at one repeat per unit give two whole copies and half of a third, so the last
    // piece ends at u 0.5 instead of squeezing in a full copy.
    const float uEnd[] = {1.0f, 1.0f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(p[i].u0, 0.0f);
        EXPECT_FLOAT_EQ(p[i].u1, uEnd[i]);
        ExpectNear(p[i].a0, {xs[i], 0.5f}, i); // a: left of the direction, half the width out
        ExpectNear(p[i].b0, {xs[i], -0.5f}, i);
        ExpectNear(p[i].a1, {xs[i + 1], 0.5f}, i);
    }
}

TEST(RepeatingBand, StripCutsFollowUInBothDirections)
{
    struct Case
    {
        const char* what;
        std::vector<BandPair> strip;
        std::vector<std::pair<float, float>> localU; // per piece
        std::vector<float> cutX;                     // x of each piece's start
    };
    // In the shrinking case u falls from 3 to 1.5 over 3 units, 0.5 per unit, so it reaches the
    // whole number 2 at x = 2: one full copy from 1 to 0, then 1 to 0.5. In the offset case u
    // passes 1 halfway, at x = 0.5.
    const Case cases[] = {
        {"u grows, stations on whole numbers: no slivers",
         {{{0, 1}, {0, 0}, 0.0f}, {{1, 1}, {1, 0}, 1.0f}, {{2, 1}, {2, 0}, 2.0f}},
         {{0.0f, 1.0f}, {0.0f, 1.0f}},
         {0.0f, 1.0f}},
        {"u shrinks: pieces run from 1 down",
         {{{0, 1}, {0, 0}, 3.0f}, {{3, 1}, {3, 0}, 1.5f}},
         {{1.0f, 0.0f}, {1.0f, 0.5f}},
         {0.0f, 2.0f}},
        {"offset start inside a copy",
         {{{0, 1}, {0, 0}, 0.75f}, {{1, 1}, {1, 0}, 1.25f}},
         {{0.75f, 1.0f}, {0.0f, 0.25f}},
         {0.0f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        DrawList list;
        eng::DrawCommand* cmd = eng::AppendRepeatingBand(list, 1, DrawSpace::World, 0.0f, c.strip, {});
        ASSERT_NE(cmd, nullptr) << c.what;
        const std::vector<Piece> p = Pieces(list, *cmd);
        // Must stop here on a mismatch, because the loop below indexes the expected values by
        // piece.
        ASSERT_EQ(p.size(), c.localU.size()) << c.what;
        for (std::size_t i = 0; i < p.size(); ++i)
        {
            EXPECT_NEAR(p[i].u0, c.localU[i].first, 1e-5f) << c.what << " piece " << i;
            EXPECT_NEAR(p[i].u1, c.localU[i].second, 1e-5f) << c.what << " piece " << i;
            EXPECT_NEAR(p[i].a0.x, c.cutX[i], 1e-5f) << c.what << " piece " << i;
        }
    }
}

TEST(RepeatingBand, ClosedSquareGetsMitredCorners)
{
    DrawList list;
    const Vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; // counter-clockwise; the loop is closed for us
    // 0.2 is the width and 2.0 the repeats per unit of length, so the perimeter of 4 gives 8
    // copies.
    eng::DrawCommand* c = eng::AppendRepeatingBand(list, 1, DrawSpace::World, 0.0f, square, 0.2f, 2.0f, {}, true);
    ASSERT_NE(c, nullptr);
    const std::vector<Piece> p = Pieces(list, *c);
    ASSERT_EQ(p.size(), 8u); // 4 sides of length 1, two repeats each
    // Corner (0, 0): the inner edge is on the left of travel, the mitre reaches the diagonal.
    ExpectNear(p.front().a0, {0.1f, 0.1f}, 0);
    // The mitre point is half the width, 0.1, from both sides that meet here, so about 0.141 from
    // the corner itself.
    ExpectNear(p.front().b0, {-0.1f, -0.1f}, 0);
    ExpectNear(p.back().a1, {0.1f, 0.1f}, 7); // the loop ends where it began
    ExpectNear(p.back().b1, {-0.1f, -0.1f}, 7);
    ExpectNear(p[2].a0, {0.9f, 0.1f}, 2); // corner (1, 0)
    ExpectNear(p[2].b0, {1.1f, -0.1f}, 2);
}

TEST(RepeatingBand, RefusesTooShortOrAbsurdInput)
{
    std::vector<std::string> warnings;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view msg)
        {
            if (level == eng::LogLevel::Warning) warnings.emplace_back(msg);
        });
    DrawList list;
    const Vec2 one[] = {{0, 0}};
    EXPECT_EQ(eng::AppendRepeatingBand(list, 1, DrawSpace::World, 0.0f, one, 1.0f, 1.0f, {}, false), nullptr);
    // One piece per whole u would mean about a billion quads.
    const BandPair huge[] = {{{0, 0}, {0, 1}, 0.0f}, {{1, 0}, {1, 1}, 1e9f}};
    EXPECT_EQ(eng::AppendRepeatingBand(list, 1, DrawSpace::World, 0.0f, huge, {}), nullptr);
    // Comparisons with NaN are false, so a plain "too many repeats" test would let this one
    // through.
    const BandPair nan[] = {{{0, 0}, {0, 1}, 0.0f}, {{1, 0}, {1, 1}, std::nanf("")}};
    EXPECT_EQ(eng::AppendRepeatingBand(list, 1, DrawSpace::World, 0.0f, nan, {}), nullptr);
    EXPECT_TRUE(list.Commands().empty());
    // Three calls are refused but two warnings expected, so a null result does not always come
    // with a log line.
    EXPECT_EQ(warnings.size(), 2u);
}

} // namespace
