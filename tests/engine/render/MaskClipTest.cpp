#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/MaskClip.h"
#include "engine/render/null/NullRenderer.h"

namespace
{

using eng::DrawSpace;
using eng::Rect;
using eng::Vec2;

float Area(const std::vector<Rect>& parts)
{
    float a = 0.0f;
    for (const Rect& r : parts)
        a += r.w * r.h;
    return a;
}

bool Inside(const Rect& r, const Rect& outer)
{
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The visible parts are the bounds less the covers: the right area, inside the bounds, clear of every cover and of
// each other.
TEST(MaskClip, VisiblePartsAreTheBoundsLessTheCovers)
{
    struct Case
    {
        std::string what;
        Rect bounds;
        std::vector<Rect> covers;
        float visibleArea;
        std::size_t parts; // at most this many rectangles
    };
    const std::vector<Case> cases = {
        {"no cover", {0, 0, 2, 2}, {}, 4.0f, 1},
        {"a cover elsewhere", {0, 0, 2, 2}, {{5, 5, 1, 1}}, 4.0f, 1},
        {"a cover that only touches the edge", {0, 0, 2, 2}, {{2, 0, 1, 2}}, 4.0f, 1},
        {"wholly covered", {0, 0, 2, 2}, {{-1, -1, 4, 4}}, 0.0f, 0},
        {"the top half covered", {0, 0, 2, 2}, {{-1, 1, 4, 3}}, 2.0f, 1},
        {"a corner covered", {0, 0, 2, 2}, {{1, 1, 3, 3}}, 3.0f, 2},
        {"a hole in the middle", {0, 0, 3, 3}, {{1, 1, 1, 1}}, 8.0f, 4},
        {"two covers overlapping each other", {0, 0, 4, 1}, {{0, 0, 2, 1}, {1, 0, 2, 1}}, 1.0f, 1},
        {"two covers leaving a gap", {0, 0, 4, 1}, {{0, 0, 1, 1}, {2, 0, 1, 1}}, 2.0f, 2},
    };
    std::vector<Rect> out;
    eng::VisiblePartsScratch scratch; // shared by the cases, as a renderer shares it between draws
    for (const Case& c : cases)
    {
        eng::VisibleParts(c.bounds, c.covers, out, scratch);
        EXPECT_FLOAT_EQ(Area(out), c.visibleArea) << c.what;
        EXPECT_LE(out.size(), c.parts) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            EXPECT_TRUE(Inside(out[i], c.bounds)) << c.what;
            for (const Rect& cover : c.covers)
                EXPECT_FALSE(Overlap(out[i], cover)) << c.what;
            for (std::size_t j = i + 1; j < out.size(); ++j)
                EXPECT_FALSE(Overlap(out[i], out[j])) << c.what;
        }
    }
}

// Only masks of the draw's own space that lie nearer than a masked draw hide it.
TEST(MaskClip, OnlyNearerMasksOfTheSameSpaceHideAMaskedDraw)
{
    constexpr Vec2 quad[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    eng::DrawList list;
    list.AddMask({DrawSpace::World, {1, 0, 5, 5}, -0.5f});      // nearer: hides the right half
    list.AddMask({DrawSpace::World, {-5, -5, 5.5f, 10}, 1.0f}); // farther: hides nothing
    list.AddMask({DrawSpace::Ui, {-5, -5, 10, 10}, -9.0f});     // another space: hides nothing
    list.SetMaskedDraws(true);
    list.AddQuad(0, DrawSpace::World, 0.0f, quad, {});
    list.SetMaskedDraws(false);
    list.AddQuad(0, DrawSpace::World, 0.5f, quad, {}); // not masked

    eng::NullRenderer r;
    r.Draw(list, eng::Camera2D(), eng::Camera2D());
    ASSERT_EQ(r.LastFrame().size(), 2u);
    const eng::RecordedDraw& unmasked = r.LastFrame()[0]; // farther: drawn first
    const eng::RecordedDraw& masked = r.LastFrame()[1];
    EXPECT_FALSE(unmasked.masked);
    EXPECT_TRUE(masked.masked);
    const auto seen = r.VisibleParts(masked);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].x, 0.0f);
    EXPECT_FLOAT_EQ(seen[0].w, 1.0f);
    EXPECT_FLOAT_EQ(seen[0].h, 2.0f);
    EXPECT_FLOAT_EQ(Area({r.VisibleParts(unmasked).begin(), r.VisibleParts(unmasked).end()}), 4.0f);

    list.Clear(); // masks and the masked state go with the frame
    EXPECT_TRUE(list.Masks().empty());
    EXPECT_FALSE(list.MaskedDraws());
}

} // namespace
