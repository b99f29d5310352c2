/*
 * Checks the mask's quad at both ends: as the mesh and collider that Build derives from size and
 * depth, and as the rectangle that Draw adds to a draw list. The fields are only inputs, so each
 * change of size or depth is followed by a Build before the results are read. No frame is stepped
 * here: Build and Draw are called by hand.
 */
#include "ui/widgets/UIMask.h"

#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"

namespace
{

TEST(UIMask, BuildsItsQuadFromTheCornerWithACollider)
{
    eng::Scene scene;
    eng::Object& o = scene.Create("mask");
    o.SetActive(false);
    auto& mask = o.Add<m3::UIMask>();
    mask.size = {69.5f, 69.5f};
    mask.Build();
    const m3::UIMask::Mesh* m = mask.GetMesh();
    ASSERT_NE(m, nullptr);
    // Corners run left to right, lower row first, at z = -depth. The two triangles share the
    // diagonal from 0 to 3, so this order and the index list below belong together.
    const eng::Vec3 vertices[4] = {{0, 0, -1}, {69.5f, 0, -1}, {0, 69.5f, -1}, {69.5f, 69.5f, -1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(m->vertices[static_cast<std::size_t>(i)].x, vertices[i].x) << i;
        EXPECT_FLOAT_EQ(m->vertices[static_cast<std::size_t>(i)].y, vertices[i].y) << i;
        EXPECT_FLOAT_EQ(m->vertices[static_cast<std::size_t>(i)].z, vertices[i].z) << i;
    }
    EXPECT_EQ(m->triangles, (std::array<int, 6>{0, 3, 1, 2, 3, 0}));
    EXPECT_FLOAT_EQ(m->uv[3].x, 1.0f);
    EXPECT_FLOAT_EQ(m->uv[3].y, 1.0f);
    EXPECT_FLOAT_EQ(m->boundsCenter.x, 34.75f);
    EXPECT_FLOAT_EQ(m->boundsExtents.y, 34.75f);
    const eng::Collider* box = o.Get<eng::Collider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->offset.x, 34.75f);
    EXPECT_FLOAT_EQ(box->offset.y, 34.75f);
    EXPECT_TRUE(box->ContainsLocal({1.0f, 1.0f})); // the corner is at the origin, not the centre
    EXPECT_FALSE(box->ContainsLocal({-1.0f, 1.0f}));
    EXPECT_TRUE(box->enabled);

    // Rebuilt smaller, in place, and without a collider: the old one takes no press any more.
    mask.size = {10.0f, 4.0f};
    mask.depth = 2.0f;
    mask.createBoxCollider = false;
    mask.Build();
    // Build refills the same Mesh object, so m stays valid and the checks after it read the new
    // numbers through the old pointer.
    EXPECT_EQ(mask.GetMesh(), m);
    EXPECT_FLOAT_EQ(m->vertices[3].x, 10.0f);
    EXPECT_FLOAT_EQ(m->vertices[3].z, -2.0f);
    EXPECT_FALSE(o.Get<eng::Collider>()->enabled);

    // A copy builds its own mesh when it is made.
    eng::Object& copy = scene.Instantiate(o);
    ASSERT_NE(copy.Get<m3::UIMask>()->GetMesh(), nullptr);
    EXPECT_NE(copy.Get<m3::UIMask>()->GetMesh(), m);
    EXPECT_FLOAT_EQ(copy.Get<m3::UIMask>()->GetMesh()->vertices[3].y, 4.0f);
}

// The built quad reaches the draw list as a mask over its world rectangle, at its nearest depth.
TEST(UIMaskDraw, TheBuiltQuadMasksItsWorldRectangle)
{
    eng::Scene scene;
    eng::Object& o = scene.Create("mask");
    o.SetLocalPosition({1.0f, 2.0f, 0.5f});
    o.SetLocalScale({2.0f, 2.0f, 1.0f});
    auto& mask = o.Add<m3::UIMask>();
    mask.size = {0.72f, 0.36f};
    mask.depth = 0.25f;
    mask.Build();
    eng::DrawList list;
    eng::DrawContext context{list, {}};
    mask.Draw(context);
    ASSERT_EQ(list.Masks().size(), 1u);
    const eng::DrawMask& m = list.Masks()[0];
    EXPECT_EQ(m.space, eng::DrawSpace::World);
    // The corner lands on the object's position and the sides are scaled: 0.72 x 2 = 1.44 and 0.36
    // x 2 = 0.72. Depth is taken off the object's z: 0.5 - 0.25 = 0.25.
    EXPECT_FLOAT_EQ(m.rect.x, 1.0f);
    EXPECT_FLOAT_EQ(m.rect.y, 2.0f);
    EXPECT_FLOAT_EQ(m.rect.w, 1.44f);
    EXPECT_FLOAT_EQ(m.rect.h, 0.72f);
    EXPECT_FLOAT_EQ(m.z, 0.25f);

    // One side of zero is enough to make the quad empty; the other stays at 0.36.
    mask.size = {0.0f, 0.36f};
    mask.Build();
    list.Clear();
    mask.Draw(context);
    EXPECT_TRUE(list.Masks().empty()) << "an empty quad hides nothing";
}

} // namespace
