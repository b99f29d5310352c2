/*
 * Builds small UI scenes, draws them into an in-memory draw list through a null renderer, and
 * checks the vertices, indices, clips, tags and texture requests that come out. A fixture holds
 * the scene, canvas and list; its Draw clears the list and refills it, so a test changes the tree,
 * draws again and reads the new frame by command number. Commands come in hierarchy order, parent
 * before child and earlier sibling first, and the tests index them on that basis. The last two
 * tests build their own scene, one for a canvas in world units and one for a mask over world
 * sprites, which is checked without drawing at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/render/DrawTag.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HoleOverlay.h"
#include "engine/ui/ModalDimmer.h"
#include "engine/ui/OverlayHole.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/UiAncestry.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiImage.h"

namespace
{

using eng::Vec2;

// Expected positions are in canvas units with the origin at the canvas centre and y upwards. Pos,
// Uv and Area read the list of the latest Draw and do no bounds check, so a test has to assert the
// number of commands before it relies on an index.
class UiDrawFixture : public ::testing::Test
{
protected:
    // Centre and size go to the element's rectangle. The image is returned instead of its object,
    // so a test can set its type, border or tag directly and reach the transform through
    // GetObject.
    eng::UiImage& Image(eng::Object& parent, Vec2 centre, Vec2 size, const char* sprite = "ui/panel")
    {
        eng::Object& o = uitest::MakeRect(scene, parent, "Image", centre, size);
        auto& img = o.Add<eng::UiImage>();
        img.sprite = sprite;
        return img;
    }
    // Runs one whole frame. pixelScale is output pixels per logical pixel: it changes the size
    // textures are asked for, while quads stay in canvas units.
    void Draw(float pixelScale = 1.0f)
    {
        list.Clear();
        eng::DrawContext dc{list,
                            [this](std::string_view n, int w, int h)
                            {
                                // Counts requests made by the elements, not textures loaded, so a
                                // lookup repeated for the same name still shows up.
                                ++textureLookups;
                                // Holds the size asked for in the latest lookup only. A draw that
                                // looks nothing up leaves the old value standing, so it is
                                // meaningful in tests with a single image that has just had to
                                // ask.
                                lastPixels = {static_cast<float>(w), static_cast<float>(h)};
                                return renderer.LoadTexture(n, w, h);
                            },
                            100.0f, pixelScale};
        scene.Draw(dc);
    }
    [[nodiscard]] Vec2 Pos(std::size_t command, std::size_t vertex) const
    {
        // Vertex numbers count from the command's own firstVertex. In a plain quad, vertex 0 is
        // the lower left corner and vertex 2 the upper right.
        return list.Vertices()[list.Commands()[command].firstVertex + vertex].pos;
    }
    [[nodiscard]] Vec2 Uv(std::size_t command, std::size_t vertex) const
    {
        return list.Vertices()[list.Commands()[command].firstVertex + vertex].uv;
    }
    // Area of the triangles of a command (every command here is made of quads split into triangles).
    [[nodiscard]] float Area(std::size_t command) const
    {
        const eng::DrawCommand& c = list.Commands()[command];
        float area = 0.0f;
        for (std::uint32_t i = 0; i < c.indexCount; i += 3)
        {
            // Indices are relative to the command's firstVertex too, so both offsets are needed:
            // firstIndex to find the index, firstVertex to find the vertex.
            const Vec2 a = list.Vertices()[c.firstVertex + list.Indices()[c.firstIndex + i]].pos;
            const Vec2 b = list.Vertices()[c.firstVertex + list.Indices()[c.firstIndex + i + 1]].pos;
            const Vec2 d = list.Vertices()[c.firstVertex + list.Indices()[c.firstIndex + i + 2]].pos;
            // Half the cross product of two edges. The absolute value is taken per triangle, so a
            // folded or overlapping piece adds to the sum instead of cancelling out, and an exact
            // total also shows that nothing is covered twice.
            area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    // The order of these members matters. The context takes the renderer's address, the canvas is
    // built in the scene with the context's address, and root comes from the canvas. Destruction
    // runs backwards, so the scene goes while the context and renderer still exist.
    eng::NullRenderer renderer; // every sprite loads as 64 x 64 at its own size
    eng::UiContext context{&renderer, nullptr, nullptr};
    eng::Scene scene;
    eng::Canvas& canvas = uitest::MakeCanvas(scene, &context);
    eng::Object& root = canvas.GetObject();
    eng::DrawList list;
    int textureLookups = 0;
    Vec2 lastPixels;
};

TEST_F(UiDrawFixture, SimpleImageCoversItsRectangleThroughTheTransform)
{
    eng::UiImage& img = Image(root, {10, 20}, {100, 50});
    // Doubling x widens the quad from 100 to 200 units about its centre, giving x from -90 to 110,
    // while the size asked of the texture lookup stays based on 100.
    img.GetObject().SetLocalScale({2, 1, 1});
    Draw();
    ASSERT_EQ(list.Commands().size(), 1u);
    const eng::DrawCommand& c = list.Commands()[0];
    EXPECT_EQ(c.space, eng::DrawSpace::Ui);
    EXPECT_FLOAT_EQ(c.z, -100.0f); // the canvas plane, in front of the board
    EXPECT_EQ(Pos(0, 0), (Vec2{10 - 100, 20 - 25}));
    EXPECT_EQ(Pos(0, 2), (Vec2{10 + 100, 20 + 25}));
    EXPECT_EQ(lastPixels, (Vec2{104, 56})); // rastered at its size in steps of 8 px (scale left out)
    EXPECT_NE(c.texture, 0u);
}

// In a window twice the logical size the sprite is rastered at twice the pixels; its quad stays where it was.
TEST_F(UiDrawFixture, SimpleImageIsRasteredForTheWindowsPixels)
{
    Image(root, {10, 20}, {100, 50});
    Draw(2.0f);
    // The size is scaled first and then rounded up to a multiple of 8: 100 x 50 becomes 200 x 100,
    // and 100 goes up to 104 while 200 already fits.
    EXPECT_EQ(lastPixels, (Vec2{200, 104}));
    EXPECT_EQ(Pos(0, 2), (Vec2{10 + 50, 20 + 25}));
    Draw(2.0f / 3.0f);
    // At two thirds, 100 x 50 becomes about 66.7 x 33.3, which rounds up to 72 x 40.
    EXPECT_EQ(lastPixels, (Vec2{72, 40}));
}

TEST_F(UiDrawFixture, SteadyFramesLookNoTextureUp)
{
    Image(root, {0, 0}, {100, 50});
    Image(root, {0, 100}, {100, 50}).type = eng::ImageType::Sliced;
    Draw();
    const int first = textureLookups;
    // One lookup per image, although both name the same sprite at the same size: each element
    // finds its texture once and keeps it for later frames.
    EXPECT_EQ(first, 2);
    Draw();
    Draw();
    EXPECT_EQ(textureLookups, first);
}

TEST_F(UiDrawFixture, SlicedImageKeepsItsCornersAndStretchesTheRest)
{
    eng::UiImage& img = Image(root, {0, 0}, {200, 100});
    img.type = eng::ImageType::Sliced;
    img.border = {16, 16, 16, 16};
    Draw();
    ASSERT_EQ(list.Commands().size(), 1u);
    // A 4 x 4 grid of shared vertices makes nine cells of two triangles each, so 9 * 6 = 54
    // indices. Vertices run along a row from left to right, rows from the bottom up, which makes
    // vertex 4 the start of the second row.
    EXPECT_EQ(list.Commands()[0].vertexCount, 16u);
    EXPECT_EQ(list.Commands()[0].indexCount, 54u);
    const float xs[4] = {-100, -84, 84, 100};
    // The border is 16 of the sprite's 64 pixels, hence a quarter of the texture at either end,
    // while on screen it keeps its 16 units.
    const float us[4] = {0, 0.25f, 0.75f, 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(Pos(0, static_cast<std::size_t>(i)).x, xs[i]);
        EXPECT_FLOAT_EQ(Uv(0, static_cast<std::size_t>(i)).x, us[i]);
    }
    EXPECT_FLOAT_EQ(Pos(0, 4).y, -50 + 16);
    EXPECT_FLOAT_EQ(Uv(0, 0).y, 1.0f); // the bottom row samples the texture's last rows
    EXPECT_FLOAT_EQ(Uv(0, 4).y, 0.75f);
    EXPECT_NEAR(Area(0), 200 * 100, 1e-2f);

    img.fillCenter = false;
    Draw();
    // Leaving the centre out drops one cell, so 48 indices remain. The missing area is what lies
    // inside the borders: 200 - 32 by 100 - 32, or 168 x 68.
    EXPECT_EQ(list.Commands()[0].indexCount, 48u);
    EXPECT_NEAR(Area(0), 200 * 100 - 168 * 68, 1e-2f);

    // Squeezed below its borders, the corners shrink together and nothing folds over.
    img.GetObject().Get<eng::RectTransform>()->SetSizeDelta({20, 100});
    img.fillCenter = true;
    Draw();
    // The two side borders need 32 units but only 20 are there, so each shrinks to 10. Both inner
    // columns then land on x = 0 and the middle cells have no width.
    EXPECT_FLOAT_EQ(Pos(0, 1).x, 0);
    EXPECT_FLOAT_EQ(Pos(0, 2).x, 0);
    EXPECT_NEAR(Area(0), 20 * 100, 1e-2f);
}

TEST_F(UiDrawFixture, FilledImageCutsItsRectangleAndTextureTogether)
{
    eng::UiImage& img = Image(root, {0, 0}, {200, 100});
    img.type = eng::ImageType::Filled;
    struct Case
    {
        eng::FillMethod method;
        eng::FillOrigin origin;
        float amount;
        Vec2 lowerLeft, upperRight; // of the quad
        Vec2 uvLowerLeft, uvUpperRight;
    };
    // Position and texture are cut by the same fraction. A quarter of 200 units from the start
    // gives x -100 to -50 with u 0 to 0.25; from the end it gives x 50 to 100 with u 0.75 to 1. v
    // runs from 1 at the bottom to 0 at the top, so the vertical cases count down.
    const Case cases[] = {
        {eng::FillMethod::Horizontal, eng::FillOrigin::Start, 0.25f, {-100, -50}, {-50, 50}, {0, 1}, {0.25f, 0}},
        {eng::FillMethod::Horizontal, eng::FillOrigin::End, 0.25f, {50, -50}, {100, 50}, {0.75f, 1}, {1, 0}},
        {eng::FillMethod::Vertical, eng::FillOrigin::Start, 0.5f, {-100, -50}, {100, 0}, {0, 1}, {1, 0.5f}},
        {eng::FillMethod::Vertical, eng::FillOrigin::End, 0.5f, {-100, 0}, {100, 50}, {0, 0.5f}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        Draw();
        ASSERT_EQ(list.Commands().size(), 1u);
        EXPECT_EQ(Pos(0, 0), c.lowerLeft);
        EXPECT_EQ(Pos(0, 2), c.upperRight);
        EXPECT_EQ(Uv(0, 0), c.uvLowerLeft);
        EXPECT_EQ(Uv(0, 2), c.uvUpperRight);
    }
    img.fillAmount = 0.0f;
    Draw();
    // An empty fill gives no command at all, not a quad without area.
    EXPECT_TRUE(list.Commands().empty());
}

TEST_F(UiDrawFixture, MasksClipWhatLiesBelowThemAndGroupsFadeIt)
{
    eng::Object& window = uitest::MakeRect(scene, root, "Window", {0, 0}, {200, 100});
    window.Add<eng::UiImage>();
    window.Add<eng::RectMask>();
    eng::Object& inner = uitest::MakeRect(scene, window, "Inner", {50, 0}, {200, 40});
    inner.Add<eng::RectMask>();
    // Larger than both masks on every side, so the clip checked below can come only from the masks
    // and not from the image's own edges.
    Image(inner, {0, 0}, {300, 300});
    Draw();
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_FALSE(list.Commands()[0].hasClip); // a mask does not clip its own object
    const eng::DrawCommand& c = list.Commands()[1];
    ASSERT_TRUE(c.hasClip);
    // In canvas units the window spans x -100 to 100 and the inner mask x -50 to 150, so they
    // share -50 to 100. In y the inner mask is the narrower one and decides alone.
    EXPECT_FLOAT_EQ(c.clip.x, -50); // the two masks intersected: x -50..100, y -20..20
    EXPECT_FLOAT_EQ(c.clip.w, 150);
    EXPECT_FLOAT_EQ(c.clip.y, -20);
    EXPECT_FLOAT_EQ(c.clip.h, 40);

    auto& group = window.Add<eng::CanvasGroup>();
    group.alpha = 0.5f;
    Draw();
    // The loop takes in the window's own image as well: a group fades the object it sits on,
    // whereas a mask leaves its own object unclipped.
    for (const eng::Vertex& v : list.Vertices())
        EXPECT_FLOAT_EQ(v.color.a, 0.5f);
    group.alpha = 0.0f;
    Draw();
    EXPECT_TRUE(list.Commands().empty());
}

// What an element inherits, kept between draws, follows every change made in between: the values of the groups
// and masks above it, and the tree's shape (a new group, a new parent).
TEST_F(UiDrawFixture, WhatAnElementInheritsFollowsChangesBetweenDraws)
{
    eng::Object& window = uitest::MakeRect(scene, root, "Window", {0, 0}, {200, 100});
    auto& mask = window.Add<eng::RectMask>();
    auto& group = window.Add<eng::CanvasGroup>();
    eng::Object& other = uitest::MakeRect(scene, root, "Other", {0, 100}, {100, 100});
    eng::UiImage& image = Image(window, {0, 0}, {300, 300});
    eng::Object& o = image.GetObject();
    // Lives through the whole test, so each call to Resolve meets whatever the previous step left
    // in it. A cache made anew per step could never be stale and would prove nothing.
    eng::UiAncestryCache kept;
    const auto same = [&](const char* after)
    {
        SCOPED_TRACE(after);
        // The uncached walk up the tree is the reference. The steps below name no expected
        // numbers; they require only that the kept answer equals a fresh one.
        const eng::UiAncestry fresh = eng::ResolveUiAncestry(o);
        const eng::UiAncestry a = kept.Resolve(o);
        EXPECT_EQ(a.canvas, fresh.canvas);
        EXPECT_EQ(a.alpha, fresh.alpha);
        EXPECT_EQ(a.interactable, fresh.interactable);
        EXPECT_EQ(a.blocksRaycasts, fresh.blocksRaycasts);
        ASSERT_EQ(a.hasClip, fresh.hasClip);
        if (a.hasClip)
        {
            EXPECT_EQ(a.clip.x, fresh.clip.x);
            EXPECT_EQ(a.clip.y, fresh.clip.y);
            EXPECT_EQ(a.clip.w, fresh.clip.w);
            EXPECT_EQ(a.clip.h, fresh.clip.h);
        }
        // The image is drawn as well, since what it inherits has to follow the same changes. It is
        // the only element here that draws, hence one command, or none once alpha reaches zero.
        Draw();
        ASSERT_EQ(list.Commands().size(), fresh.alpha > 0.0f ? 1u : 0u);
        if (fresh.alpha > 0.0f)
        {
            EXPECT_EQ(list.Commands()[0].hasClip, fresh.hasClip);
        }
    };
    same("first");
    group.alpha = 0.25f;
    group.interactable = false;
    same("a fade");
    mask.enabled = false;
    same("the mask off");
    mask.enabled = true;
    // The mask component itself is untouched here. Its clip comes from the rectangle beside it, so
    // a cache watching only masks and groups would miss this step.
    window.Get<eng::RectTransform>()->SetSizeDelta({120, 80});
    same("the mask resized");
    other.Add<eng::CanvasGroup>().alpha = 0.5f;
    // Other has a group but no mask, so alpha and clip both change with the one move.
    o.SetParent(&other, false);
    same("under another parent");
    o.SetParent(&window, false);
    window.Add<eng::CanvasGroup>().alpha = 0.5f;
    same("back, under a second group");
}

TEST_F(UiDrawFixture, SiblingOrderIsDrawingOrder)
{
    eng::UiImage& a = Image(root, {0, 0}, {10, 10});
    a.tag = eng::DrawTag("a");
    eng::UiImage& b = Image(root, {0, 0}, {10, 10});
    b.tag = eng::DrawTag("b");
    Draw();
    EXPECT_EQ(list.Commands()[0].tag, eng::DrawTag("a"));
    // Both images have the same place and size, so only their order among the siblings can decide
    // which command comes first.
    b.GetObject().SetSiblingIndex(0);
    Draw();
    EXPECT_EQ(list.Commands()[0].tag, eng::DrawTag("b"));
    EXPECT_EQ(list.Commands()[1].tag, eng::DrawTag("a"));
}

TEST_F(UiDrawFixture, ShadeIsDrawnEverywhereButInItsHoles)
{
    eng::Object& shade = uitest::MakeRect(scene, root, "Shade", {0, 0}, {100, 100});
    auto& overlay = shade.Add<eng::HoleOverlay>();
    // A hole is placed by its lower left corner, not its centre, and is a plain object without a
    // rectangle of its own.
    auto hole = [&](Vec2 corner, Vec2 size)
    {
        eng::Object& h = scene.Create("Hole", &shade);
        h.Add<eng::OverlayHole>().size = size;
        h.SetLocalPosition({corner.x, corner.y, 0});
        return &h;
    };
    hole({-10, -10}, {20, 20});
    hole({10, -10}, {20, 20}); // touches the first one
    hole({40, 40}, {30, 30});  // partly outside the shade
    Draw();
    float area = 0.0f;
    for (std::size_t i = 0; i < list.Commands().size(); ++i)
        area += Area(i);
    // The third hole spans 40 to 70 on each axis but the shade ends at 50, so only 10 x 10 of it
    // is cut away. Summing the commands also catches parts that overlap, which would push the
    // total above 9100.
    EXPECT_NEAR(area, 100 * 100 - 400 - 400 - 100, 1e-2f);
    EXPECT_EQ(overlay.Holes().size(), 3u);
    EXPECT_TRUE(overlay.InHole({0, 0}));
    // Hit testing follows the drawing: a point in a hole misses the overlay, so a touch there can
    // go on to what lies behind.
    EXPECT_FALSE(overlay.HitsLocal({0, 0}));
    EXPECT_TRUE(overlay.HitsLocal({-30, 0}));
}

// Holes at fractional positions: every part of the shade still starts and ends on a whole output pixel, so two
// parts never share a pixel row (a line of double shade) nor leave one out, at either pixel scale.
TEST_F(UiDrawFixture, ShadePartsMeetOnWholeOutputPixels)
{
    eng::Object& shade = uitest::MakeRect(scene, root, "Shade", {0.25f, 0.0f}, {100, 100});
    shade.Add<eng::HoleOverlay>();
    eng::Object& h = scene.Create("Hole", &shade);
    h.Add<eng::OverlayHole>().size = {20.45f, 20.2f};
    h.SetLocalPosition({-10.3f, -10.6f, 0});
    for (float pixelScale : {1.0f, 1.5f})
    {
        SCOPED_TRACE(pixelScale);
        Draw(pixelScale);
        // With no commands the vertex checks below would pass without checking anything, and a
        // single quad could not leave a hole open.
        ASSERT_GT(list.Commands().size(), 1u);
        // The total may be off because edges move to whole pixels. About 484 units of edge, each
        // shifted by at most half an output pixel, allow 242 at scale 1 and about 161 at scale
        // 1.5.
        float area = 0.0f;
        for (std::size_t i = 0; i < list.Commands().size(); ++i)
        {
            area += Area(i);
            const eng::DrawCommand& c = list.Commands()[i];
            for (std::uint32_t v = 0; v < c.vertexCount; ++v)
            {
                // Vertices are in canvas units, so they are first taken to logical screen pixels
                // and then multiplied by the scale. Only that product has to be whole; at 1.5 the
                // logical position itself may be a fraction.
                const Vec2 p = canvas.CanvasToScreen(list.Vertices()[c.firstVertex + v].pos);
                EXPECT_NEAR(p.x * pixelScale, std::round(p.x * pixelScale), 1e-3f) << "command " << i;
                EXPECT_NEAR(p.y * pixelScale, std::round(p.y * pixelScale), 1e-3f) << "command " << i;
            }
        }
        // The parts tile the shade less the hole, each within a pixel of where it was laid out.
        EXPECT_NEAR(area, 100 * 100 - 20.45f * 20.2f, (4 * 100 + 4 * 21) * 0.5f / pixelScale);
    }
}

TEST_F(UiDrawFixture, DimmerCoversTheCanvasWhateverItsRectangle)
{
    eng::Object& window = uitest::MakeRect(scene, root, "Window", {100, 100}, {50, 50});
    eng::Object& dim = uitest::MakeRect(scene, window, "Dimmer", {0, 0}, {10, 10});
    dim.Add<eng::ModalDimmer>();
    Draw();
    ASSERT_EQ(list.Commands().size(), 1u);
    // The dimmer's own rectangle is 10 x 10 around (100, 100), yet the quad is the full 540 x 960
    // canvas about the canvas origin, so neither its size nor its parent's offset counts.
    EXPECT_EQ(Pos(0, 0), (Vec2{-270, -480}));
    EXPECT_EQ(Pos(0, 2), (Vec2{270, 480}));
}

TEST_F(UiDrawFixture, ColourTweensFadeImagesAndWholeGroups)
{
    eng::UiImage& img = Image(root, {0, 0}, {10, 10});
    eng::Object& window = uitest::MakeRect(scene, root, "Window", {0, 0}, {100, 100});
    auto& group = window.Add<eng::CanvasGroup>();
    eng::UiImage& inside = Image(window, {0, 0}, {10, 10});
    scene.Tweens().Play(eng::ColorTo(img.GetObject(), {1, 0, 0, 0}, 1.0f));
    scene.Tweens().Play(eng::AlphaTo(window, 0.0f, 1.0f));
    // Half a second into tweens of one second, so every value should be midway. Green goes from 1
    // to 0 and reads 0.5.
    scene.BeginFrame({0.5f, 0.5, 1});
    scene.AdvanceTweensAndCalls();
    EXPECT_FLOAT_EQ(img.color.g, 0.5f);
    EXPECT_FLOAT_EQ(img.color.a, 0.5f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_FLOAT_EQ(inside.color.a, 1.0f); // the group fades it at draw time
    Draw();
    ASSERT_EQ(list.Commands().size(), 2u);
    // The second command is the image inside the window. Its own colour still has alpha 1, so the
    // 0.5 in its vertices comes from the group.
    EXPECT_FLOAT_EQ(list.Vertices()[list.Commands()[1].firstVertex].color.a, 0.5f);
}

TEST_F(UiDrawFixture, NativeSizeComesFromTheSprite)
{
    eng::UiImage& img = Image(root, {0, 0}, {10, 10});
    ASSERT_TRUE(img.SetNativeSize());
    EXPECT_EQ(img.GetObject().Get<eng::RectTransform>()->Size(), (Vec2{64, 64}));
    // Without a sprite there is no size to take, and the call reports that by returning false.
    img.sprite.clear();
    EXPECT_FALSE(img.SetNativeSize());
}

TEST(WorldCanvas, DrawsAndConvertsInWorldUnits)
{
    eng::NullRenderer renderer;
    eng::UiContext context{&renderer, nullptr, nullptr};
    eng::Scene scene;
    eng::Canvas& canvas = uitest::MakeCanvas(scene, &context);
    canvas.space = eng::DrawSpace::World;
    canvas.referenceResolution = {6.48f, 6.48f}; // a layer the size of the board, 0.72 units a cell
    canvas.GetObject().SetLocalPosition({0, 0, -5});
    eng::Object& cell = uitest::MakeRect(scene, canvas.GetObject(), "Cell", {0.72f, 0}, {0.72f, 0.72f});
    cell.Add<eng::UiImage>();
    eng::DrawList list;
    // The texture lookup is left empty, and the image still has to give its quad.
    eng::DrawContext dc{list, {}};
    scene.Draw(dc);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].space, eng::DrawSpace::World);
    // The cell is centred on 0.72 and 0.72 wide, so its left edge is at 0.72 - 0.36.
    EXPECT_NEAR(list.Vertices()[0].pos.x, 0.36f, 1e-5f);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 100.0f); // the world camera's pixels per unit
    // Screen point (270, 480) is the canvas origin. 72 pixels to the right at 100 pixels per unit
    // is 0.72, the cell's centre, so the same point is 0 in the cell's own space.
    const eng::Vec2 p = canvas.ScreenToCanvas({270 + 72, 480});
    EXPECT_NEAR(p.x, 0.72f, 1e-5f);
    EXPECT_NEAR(canvas.ScreenToLocal(cell, {270 + 72, 480}).x, 0.0f, 1e-5f);
}

TEST(SpriteMaskTest, ClipsTheWorldSpritesBelowIt)
{
    eng::Scene scene;
    eng::Object& window = scene.Create("Window");
    window.SetLocalPosition({1, 2, 0});
    auto& mask = window.Add<eng::SpriteMask>();
    mask.size = {2, 1};
    eng::Object& piece = scene.Create("Piece", &window);
    auto& sprite = piece.Add<eng::SpriteRenderer>();
    // The mask hands its clip to the sprites below it during this pass, so nothing needs to be
    // drawn before reading it.
    scene.LateUpdate();
    ASSERT_TRUE(sprite.hasClip);
    // The mask is centred on its object: 2 x 1 around (1, 2) spans x 0 to 2 and y 1.5 to 2.5, in
    // world units.
    EXPECT_FLOAT_EQ(sprite.clip.x, 0);
    EXPECT_FLOAT_EQ(sprite.clip.y, 1.5f);
    EXPECT_FLOAT_EQ(sprite.clip.w, 2);
    EXPECT_FLOAT_EQ(sprite.clip.h, 1);
    window.SetActive(false);
    // Switching the window off takes the clip away at once, with no further LateUpdate.
    EXPECT_FALSE(sprite.hasClip);
}

} // namespace
