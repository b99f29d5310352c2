/*
 * Checks the skeleton from bone maths to draw output: the tests pose bones, pick skins, draw into
 * a DrawList and compare its commands and vertices with values worked out by hand. Apart from the
 * first test, which parses its own three-bone JSON, each loads the creature fixture afresh, so no
 * pose or skin passes between tests. Sprites turns sprite names into texture ids while drawing,
 * and later turns the ids in the list back into names in draw order. A list that is drawn into
 * again is cleared first, so that indices and counts refer to the latest draw.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace
{

// Hands out one id per sprite name and remembers the names by id.
struct Sprites
{
    std::map<std::string, eng::TextureId> ids;
    // Index 0 is taken by an empty name, so the first id handed out is 1 and an id is also the
    // index of its name.
    std::vector<std::string> names{""};
    int lookups = 0;

    // The resolver holds a pointer to this object, so the Sprites must stay in place for as long
    // as a skeleton may call it.
    eng::Skeleton::TextureResolver Resolver()
    {
        return [this](std::string_view name)
        {
            // Counts repeated names too, which lets a test see whether the skeleton asks again for
            // a sprite it has already resolved.
            ++lookups;
            // The next id is the current size of names; for a known name try_emplace drops it and
            // keeps the old id. The name must be appended right after an insert, or ids and
            // indices drift apart.
            auto [it, isNew] = ids.try_emplace(std::string(name), static_cast<eng::TextureId>(names.size()));
            if (isNew) names.emplace_back(name);
            return it->second;
        };
    }
    // Names the sprites in draw order. The ids index names directly, so the list must have been
    // drawn with this object's resolver.
    std::vector<std::string> Drawn(const eng::DrawList& list) const
    {
        std::vector<std::string> out;
        for (const eng::DrawCommand& c : list.Commands())
            out.push_back(names[c.texture]);
        return out;
    }
};

TEST(Skeleton, ChildBoneWorldTransformComposesItsParents)
{
    auto data = eng::SkeletonData::FromJsonText(R"({"bones": [
        {"name": "root", "x": 1, "rotation": 90, "scaleX": 2, "scaleY": 2},
        {"name": "arm", "parent": "root", "x": 1, "rotation": 45},
        {"name": "hand", "parent": "arm", "x": 0.5}]})");
    ASSERT_TRUE(data.Ok());
    eng::Skeleton sk(data.Value());
    sk.UpdateWorldTransform();
    const eng::SkeletonAffine& arm = sk.BoneWorld(sk.FindBone("arm"));
    // (1, 0) scaled 2× and turned a quarter lands at (0, 2), then the root's own offset.
    EXPECT_NEAR(arm.x, 1.0f, 1e-5f);
    EXPECT_NEAR(arm.y, 2.0f, 1e-5f);
    EXPECT_NEAR(arm.Rotation(), 135.0f, 1e-4f);
    const eng::SkeletonAffine& hand = sk.BoneWorld(sk.FindBone("hand"));
    // 0.5 along the arm's 135° axis, stretched by the root's scale of 2.
    EXPECT_NEAR(hand.x, 1.0f - 0.70710678f, 1e-5f);
    EXPECT_NEAR(hand.y, 2.0f + 0.70710678f, 1e-5f);

    // A posed bone moves its children on the next update.
    sk.Bone(sk.FindBone("arm")).rotation = -90.0f;
    // The arm's world rotation is now 90 - 90 = 0, so the hand lies 0.5 × 2 = 1 to the right of
    // the arm at (1, 2), which gives (2, 2).
    sk.UpdateWorldTransform();
    EXPECT_NEAR(sk.BoneWorld(sk.FindBone("hand")).x, 2.0f, 1e-5f);
    EXPECT_NEAR(sk.BoneWorld(sk.FindBone("hand")).y, 2.0f, 1e-5f);
}

TEST(Skeleton, DrawsOneQuadPerShownAttachmentThroughTheTransform)
{
    const eng::SkeletonData d = test::LoadCreature();
    eng::Skeleton sk(d);
    ASSERT_TRUE(sk.SetSkin("Creature"));
    Sprites sprites;
    sk.SetTextureResolver(sprites.Resolver());

    eng::DrawList list;
    sk.Draw(list, {{2.0f, 3.0f}}, -1.0f, 7u);
    // Wings are only in the colour skins and the mark only in its line skin.
    ASSERT_EQ(sprites.Drawn(list), std::vector<std::string>{"creature/body"});
    EXPECT_FLOAT_EQ(list.Commands()[0].z, -1.0f);
    EXPECT_EQ(list.Commands()[0].tag, 7u);
    EXPECT_EQ(list.Commands()[0].space, eng::DrawSpace::World);
    // A 0.6 × 0.8 body centred on its bone at (0, 0.5).
    EXPECT_NEAR(list.Vertices()[0].pos.x, 1.7f, 1e-5f);
    EXPECT_NEAR(list.Vertices()[0].pos.y, 3.1f, 1e-5f);
    // Vertex 2 is the corner opposite vertex 0: x = 2 + 0.3 and y = 3 + 0.5 + 0.4, where vertex 0
    // has 2 - 0.3 and 3 + 0.5 - 0.4.
    EXPECT_NEAR(list.Vertices()[2].pos.x, 2.3f, 1e-5f);
    EXPECT_NEAR(list.Vertices()[2].pos.y, 3.9f, 1e-5f);

    list.Clear();
    sk.SetDrawSpace(eng::DrawSpace::Ui);
    sk.Draw(list, {{2.0f, 3.0f}, {-1.0f, 1.0f}}, 0.0f); // mirrored
    // With x scaled by -1 the corner at -0.3 lands at 2 + 0.3, so vertex 0 is now on the right.
    EXPECT_NEAR(list.Vertices()[0].pos.x, 2.3f, 1e-5f);
    EXPECT_EQ(list.Commands()[0].space, eng::DrawSpace::Ui);
    EXPECT_EQ(sprites.lookups, 1) << "a sprite is resolved once, not every frame";
}

TEST(Skeleton, CombinedSkinIsTheUnionAndLaterSkinsWin)
{
    const eng::SkeletonData d = test::LoadCreature();
    eng::Skeleton sk(d);
    Sprites sprites;
    sk.SetTextureResolver(sprites.Resolver());
    eng::DrawList list;

    const std::array<std::string_view, 2> redCreature{"Creature", "red"};
    // The order of the names matters: where two skins fill the same slot and attachment, the later
    // one is drawn.
    ASSERT_TRUE(sk.SetCombinedSkin(redCreature));
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(sprites.Drawn(list),
              (std::vector<std::string>{"creature/wing_red", "creature/wing_red", "creature/body"}));

    ASSERT_TRUE(sk.AddSkin("line_x")); // a line marker joins the current skin
    list.Clear();
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(sprites.Drawn(list),
              (std::vector<std::string>{"creature/wing_red", "creature/wing_red", "creature/body", "creature/mark_x"}));

    const std::array<std::string_view, 2> blueCreature{"Creature", "blue"};
    // Replaces the whole combination instead of adding to it, so the line marker added above is
    // gone from the next draw.
    ASSERT_TRUE(sk.SetCombinedSkin(blueCreature)); // blue's own body replaces the base one
    list.Clear();
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(sprites.Drawn(list),
              (std::vector<std::string>{"creature/wing_blue", "creature/wing_blue", "creature/body_blue"}));

    ASSERT_TRUE(sk.SetSkin("red")); // the body comes from the default skin when the current one lacks it
    list.Clear();
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(sprites.Drawn(list).back(), "creature/body_plain");

    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    // One unknown name is enough to refuse the whole combination, even though "Creature" exists.
    const std::array<std::string_view, 2> bad{"Creature", "green"};
    EXPECT_FALSE(sk.SetCombinedSkin(bad));
    EXPECT_FALSE(sk.SetSkin("green"));
    EXPECT_FALSE(sk.AddSkin("green"));
    // Each of the three refused calls logs exactly one line.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_FALSE(sk.HasSkin("green"));
    EXPECT_TRUE(sk.HasSkin("line_x"));
    list.Clear();
    // The skin is still "red" from the last successful SetSkin, so a wing is drawn first.
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(sprites.Drawn(list).front(), "creature/wing_red") << "a failed change keeps the skin";
}

TEST(Skeleton, ColorsMultiplyIntoTheQuadsAndInvisibleSlotsAreSkipped)
{
    const eng::SkeletonData d = test::LoadCreature();
    eng::Skeleton sk(d);
    const std::array<std::string_view, 2> names{"blue", "line_x"};
    ASSERT_TRUE(sk.SetCombinedSkin(names));
    sk.SetColor({0.5f, 1.0f, 1.0f, 0.8f});
    eng::DrawList list;
    sk.Draw(list, {}, 0.0f);
    // Two wings, the body and the mark, in that order, which is why the body is command 2 and the
    // mark command 3 below. Quads are emitted although no texture resolver is set.
    ASSERT_EQ(list.Commands().size(), 4u);
    // body: skeleton × slot (white) × attachment (0.5, 0.5, 1, 1)
    const eng::Color body = list.Vertices()[list.Commands()[2].firstVertex].color;
    // Channel by channel: r = 0.5 × 1 × 0.5 = 0.25, g = 1 × 1 × 0.5 = 0.5, b = 1, a = 0.8 × 1 × 1
    // = 0.8. The mark's alpha is 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(body.r, 0.25f);
    EXPECT_FLOAT_EQ(body.g, 0.5f);
    EXPECT_FLOAT_EQ(body.b, 1.0f);
    EXPECT_FLOAT_EQ(body.a, 0.8f);
    // mark: the slot's own alpha 0.5
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(list.Vertices()[list.Commands()[3].firstVertex + i].color.a, 0.4f);

    sk.Slot(sk.FindSlot("mark")).color.a = 0.0f;
    // Back to opaque white, so the slot's zero alpha alone accounts for the missing quad.
    sk.SetColor({1, 1, 1, 1});
    list.Clear();
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(list.Commands().size(), 3u);

    sk.SetToSetupPose(); // the slot's colour comes back; the skeleton colour is not part of the pose
    list.Clear();
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(list.Commands().size(), 4u);
}

TEST(Skeleton, SetAttachmentTakesOnlyNamesSomeSkinHas)
{
    const eng::SkeletonData d = test::LoadCreature();
    eng::Skeleton sk(d);
    ASSERT_TRUE(sk.SetSkin("red"));
    const int wing = sk.FindSlot("wingL");
    // An empty name is accepted and empties the slot, which leaves the other wing and the body:
    // two commands.
    EXPECT_TRUE(sk.SetAttachment(wing, ""));
    eng::DrawList list;
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(list.Commands().size(), 2u);

    eng::ScopedLogSink sink([](eng::LogLevel, std::string_view, std::string_view) {});
    const std::string name = "wing"; // the skeleton must not keep a view into the caller's string
    EXPECT_TRUE(sk.SetAttachment(wing, name));
    EXPECT_FALSE(sk.SetAttachment(wing, "claw"));
    // The creature has four slots, so 99 is out of range and must be refused, not used as an
    // index.
    EXPECT_FALSE(sk.SetAttachment(99, "wing"));
    // Neither refused call may disturb the attachment set before them.
    EXPECT_EQ(sk.Slot(wing).attachment, "wing");
    // Equal text at a different address shows that the slot's view points to storage other than
    // the local string.
    EXPECT_NE(sk.Slot(wing).attachment.data(), name.data());
}

TEST(Skeleton, CopyGeometryMatchesWhatIsDrawn)
{
    const eng::SkeletonData d = test::LoadCreature();
    eng::Skeleton sk(d);
    const std::array<std::string_view, 2> names{"Creature", "red"};
    ASSERT_TRUE(sk.SetCombinedSkin(names));
    Sprites sprites;
    sk.SetTextureResolver(sprites.Resolver());
    sk.Bone(sk.FindBone("wingL")).rotation = 55.0f;
    // Offset, scale and rotation all differ from the identity, so a copy that skipped one of them
    // would not match the drawn vertices.
    const eng::SkeletonTransform at{{1.0f, -2.0f}, {0.5f, 0.5f}, 30.0f};

    eng::DrawList drawn;
    sk.Draw(drawn, at, 0.0f);
    eng::SkeletonMesh mesh;
    mesh.vertices.resize(50); // stale content is cleared
    sk.CopyGeometry(mesh, at);
    // The sizes must match before the loop, which uses one index for both vertex arrays. This also
    // shows that the 50 stale vertices are gone.
    ASSERT_EQ(mesh.parts.size(), drawn.Commands().size());
    ASSERT_EQ(mesh.vertices.size(), drawn.Vertices().size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        // Compared with ==, without a tolerance: the copy has to give the same numbers as the
        // draw, not merely close ones.
        EXPECT_EQ(mesh.vertices[i].pos, drawn.Vertices()[i].pos) << i;
        EXPECT_EQ(mesh.vertices[i].uv, drawn.Vertices()[i].uv) << i;
    }

    // The copy draws on its own, in one flat colour.
    mesh.SetColor({0, 0, 0, 1});
    eng::DrawList copy;
    mesh.Draw(copy, eng::DrawSpace::World, -0.5f, 3u);
    // Two wings and the body, each a quad of two triangles and so six indices.
    ASSERT_EQ(copy.Commands().size(), 3u);
    for (std::size_t i = 0; i < copy.Commands().size(); ++i)
    {
        EXPECT_EQ(copy.Commands()[i].texture, drawn.Commands()[i].texture);
        EXPECT_EQ(copy.Commands()[i].indexCount, 6u);
        EXPECT_EQ(copy.Commands()[i].tag, 3u);
    }
    // Both lists were empty before their draw, so the vertex numbering starts at the same point
    // and the indices can be compared directly.
    EXPECT_EQ(copy.Indices(), drawn.Indices());
    for (const eng::Vertex& v : copy.Vertices())
        EXPECT_EQ(v.color, (eng::Color{0, 0, 0, 1}));
}

} // namespace
