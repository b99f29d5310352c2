/*
 * Exercises a renderer that keeps a record of each frame in place of pixels, and the folder lookup
 * that can feed it sprite files. Tests load textures to get ids, pass a DrawList to Draw, then
 * query the last frame by tag, texture or sprite name. Failed loads show up as texture id 0 and as
 * warnings, so the log capture has to exist before the load it watches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawTag.h"
#include "engine/render/Image.h"
#include "engine/render/null/NullRenderer.h"

namespace
{

using eng::DrawSpace;
using eng::Vec2;

constexpr Vec2 kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

struct LogCapture
{
    // Declared before the sink, so it is built first and destroyed last. The callback reaches it
    // through this, so a LogCapture must stay where it was created.
    std::vector<std::string> warnings;
    eng::ScopedLogSink sink{[this](eng::LogLevel level, std::string_view, std::string_view msg)
                            {
                                if (level == eng::LogLevel::Warning) warnings.emplace_back(msg);
                            }};
};

TEST(NullRenderer, RecordsDrawsInDrawingOrderAndCountsThem)
{
    eng::NullRenderer r;
    const eng::TextureId gem = r.LoadTexture("demo/gem");
    const eng::TextureId star = r.LoadTexture("demo/star");
    eng::DrawList list;
    list.AddQuad(gem, DrawSpace::World, 0.0f, kCorners, {}).tag = eng::DrawTag("piece");
    list.AddQuad(star, DrawSpace::World, 1.0f, kCorners, {}).tag = eng::DrawTag("panel");
    list.AddQuad(gem, DrawSpace::World, 0.0f, kCorners, {}).tag = eng::DrawTag("piece");
    list.AddQuad(0, DrawSpace::Ui, -1.0f, kCorners, {});
    r.Draw(list, eng::Camera2D(), eng::Camera2D());

    ASSERT_EQ(r.LastFrame().size(), 4u);
    EXPECT_EQ(r.LastFrame()[0].texture, star); // farthest first
    // Command 1 at z 1 is painted first; the two gems tie at z 0, so submission order puts 0
    // before 2.
    EXPECT_EQ(r.LastFrame()[1].order, 0u);
    EXPECT_EQ(r.LastFrame()[2].order, 2u);
    EXPECT_EQ(r.LastFrame()[3].space, DrawSpace::Ui);
    EXPECT_EQ(r.Count("piece"), 2);
    EXPECT_EQ(r.Count("panel"), 1);
    EXPECT_EQ(r.Count("effect"), 0);
    EXPECT_EQ(r.CountTexture(gem), 2);
    EXPECT_EQ(r.CountSprite("demo/star"), 1);
    EXPECT_EQ(r.SpriteName(gem), "demo/gem");

    list.Clear();
    list.AddQuad(gem, DrawSpace::World, 0.0f, kCorners, {}).tag = eng::DrawTag("piece");
    r.Draw(list, eng::Camera2D(), eng::Camera2D());
    EXPECT_EQ(r.FrameCount(), 2);
    EXPECT_EQ(r.Count("piece"), 1); // counts are per frame
    EXPECT_EQ(r.Count("panel"), 0);
}

TEST(NullRenderer, SkipsCommandsWithBrokenIndices)
{
    eng::NullRenderer r;
    eng::DrawList list;
    list.AddQuad(0, DrawSpace::World, 0.0f, kCorners, {});
    const eng::Vertex v[3] = {};
    // Index 9 lies outside the three vertices. The mesh must be left out of the record and counted
    // as invalid, while the quad before it is still drawn.
    const int bad[3] = {0, 1, 9};
    list.AddMesh(0, DrawSpace::World, 0.0f, v, bad);
    r.Draw(list, eng::Camera2D(), eng::Camera2D());
    EXPECT_EQ(r.LastFrame().size(), 1u);
    EXPECT_EQ(r.InvalidCommandCount(), 1);
}

TEST(NullRenderer, CachesSpritesByNameAndSize)
{
    eng::NullRenderer r;
    // No sprite lookup is set in this test, and loading by name still gives a non-zero id.
    const eng::TextureId a = r.LoadTexture("demo/gem", 80, 80);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(r.LoadTexture("demo/gem", 80, 80), a);
    const eng::TextureId b = r.LoadTexture("demo/gem", 40, 40);
    EXPECT_NE(b, a);
    EXPECT_EQ(r.TextureSize(a).x, 80.0f);
    EXPECT_EQ(r.TextureSize(b).y, 40.0f);
    EXPECT_EQ(r.TextureSize(r.LoadTexture("demo/star")).x, float(eng::NullRenderer::kDefaultSpriteSize));
    EXPECT_EQ(r.TextureSize(r.LoadTexture("demo/star", 0, 30)).x, 30.0f); // one side keeps a square

    r.ReleaseTexture(a);
    EXPECT_EQ(r.TextureSize(a), (Vec2{0, 0}));
    // Releasing must also drop the cache entry for this name and size, or this load would hand
    // back the dead id.
    const eng::TextureId again = r.LoadTexture("demo/gem", 80, 80);
    EXPECT_NE(again, a); // ids are never reused
    EXPECT_NE(again, 0u);
    r.ReleaseTexture(12345); // unknown ids are harmless
}

TEST(NullRenderer, SpriteLookupMissesGiveZeroAndOneWarning)
{
    LogCapture log;
    eng::NullRenderer r;
    r.SetSpriteLookup(eng::FolderSpriteLookup(std::string(M3_SOURCE_DIR) + "/assets/sprites"));
    EXPECT_NE(r.LoadTexture("demo/star"), 0u);
    EXPECT_EQ(r.LoadTexture("demo/no_such_sprite"), 0u);
    // The miss is remembered: a second request for the same name gives 0 again but adds no second
    // warning, so a sprite requested every frame does not flood the log.
    EXPECT_EQ(r.LoadTexture("demo/no_such_sprite"), 0u);
    EXPECT_EQ(log.warnings.size(), 1u);
}

TEST(NullRenderer, TexturesFromImagesNeedAConsistentBuffer)
{
    LogCapture log;
    eng::NullRenderer r;
    const eng::Image good{2, 3, std::vector<std::uint8_t>(2 * 3 * 4, 255)};
    const eng::TextureId id = r.TextureFromImage(good);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(r.TextureSize(id), (Vec2{2, 3}));
    EXPECT_EQ(r.SpriteName(id), "");

    // 2 x 3 pixels at 4 bytes each need 24 bytes; this buffer has 5.
    const eng::Image shortBuffer{2, 3, std::vector<std::uint8_t>(5, 255)};
    // Here the buffer does match the size, 0 bytes for 0 pixels, so it is the emptiness that gets
    // refused.
    const eng::Image empty{0, 0, {}};
    EXPECT_EQ(r.TextureFromImage(shortBuffer), 0u);
    EXPECT_EQ(r.TextureFromImage(empty), 0u);
    EXPECT_EQ(log.warnings.size(), 2u);
    EXPECT_EQ(r.LiveTextureCount(), 1);
}

TEST(FolderSpriteLookup, FindsSvgAndRefusesNamesOutsideTheFolder)
{
    LogCapture log;
    const eng::SpriteLookup lookup = eng::FolderSpriteLookup(std::string(M3_SOURCE_DIR) + "/assets/sprites");
    const auto star = lookup("demo/star");
    ASSERT_TRUE(star.has_value());
    EXPECT_EQ(star->extension, "svg");
    EXPECT_NE(star->bytes.find("<svg"), std::string::npos);
    EXPECT_FALSE(lookup("demo/missing").has_value());
    // Simply joined to the folder, the first name would lead back to the real star file, so the
    // refusal must come from the form of the name and not from a failed search.
    for (const char* bad : {"../sprites/demo/star", "demo/../../assets/sprites/demo/star", "/etc/passwd", ""})
        EXPECT_FALSE(lookup(bad).has_value()) << bad;
    // One warning for each of the four refused names, which leaves none for the plain miss of
    // demo/missing.
    EXPECT_EQ(log.warnings.size(), 4u);
}

} // namespace
