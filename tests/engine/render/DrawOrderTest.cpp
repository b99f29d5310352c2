/*
 * Pins down the sequence in which draw commands are painted and the check that a command's vertex
 * and index ranges can be used. The tests fill a fresh DrawList, in places edit the stored
 * commands, and compare answers given by command index, so no renderer is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/DrawList.h"
#include "engine/render/DrawOrder.h"

namespace
{

using eng::DrawList;
using eng::DrawSpace;
using eng::Vec2;

constexpr Vec2 kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(DrawOrder, FarthestFirstThenSubmissionOrder)
{
    DrawList list;
    // A NaN compares neither less nor greater than any number, which breaks the strict ordering a
    // standard sort relies on; here it has to rank as z 0.
    const float zs[] = {0.0f, 1.0f, 0.0f, -1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(), -2.5f};
    for (const float z : zs)
        list.AddQuad(0, DrawSpace::World, z, kCorners, {});
    // z 1 (1, 4), z 0 (0, 2 and the NaN at 5), z -1 (3), z -2.5 (6)
    EXPECT_EQ(eng::DrawOrder(list), (std::vector<std::uint32_t>{1, 4, 0, 2, 5, 3, 6}));
}

TEST(DrawOrder, EqualZFollowsTheOrderFieldNotTheListPosition)
{
    DrawList list;
    for (int i = 0; i < 3; ++i)
        list.AddQuad(0, DrawSpace::Ui, 0.0f, kCorners, {});
    // Ascending order values 5, 6, 7 belong to commands 1, 2, 0.
    list.Commands()[0].order = 7; // e.g. a submitter that renumbers siblings
    list.Commands()[1].order = 5;
    list.Commands()[2].order = 6;
    EXPECT_EQ(eng::DrawOrder(list), (std::vector<std::uint32_t>{1, 2, 0}));
}

TEST(DrawOrder, CommandValidityChecksIndicesAndRanges)
{
    DrawList list;
    list.AddQuad(0, DrawSpace::World, 0.0f, kCorners, {});
    const eng::Vertex v[3] = {};
    // Index 3 is one past this mesh's three vertices, although the list already holds the quad's
    // four.
    const int outOfRange[3] = {0, 1, 3};
    list.AddMesh(0, DrawSpace::World, 0.0f, v, outOfRange);
    const int negative[3] = {0, -1, 2};
    list.AddMesh(0, DrawSpace::World, 0.0f, v, negative);
    const int notTriangles[2] = {0, 1};
    list.AddMesh(0, DrawSpace::World, 0.0f, v, notTriangles);
    list.AddQuad(0, DrawSpace::World, 0.0f, kCorners, {});
    list.Commands()[4].vertexCount = 40; // claims more vertices than the list holds

    EXPECT_TRUE(eng::IsCommandValid(list, 0));
    EXPECT_FALSE(eng::IsCommandValid(list, 1));
    EXPECT_FALSE(eng::IsCommandValid(list, 2));
    EXPECT_FALSE(eng::IsCommandValid(list, 3));
    EXPECT_FALSE(eng::IsCommandValid(list, 4));
    // Five commands exist, so index 5 must be answered with false and not read.
    EXPECT_FALSE(eng::IsCommandValid(list, 5));
}

} // namespace
