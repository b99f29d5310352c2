/*
 * Checks the conversions between window pixels, the logical screen of 540 by 960, and camera
 * space, mostly in both directions. A letterbox takes window pixels to logical ones, and a camera
 * takes those to its own space, so a mouse position passes through both. Camera space has y up and
 * the screen has y down, so y changes sign on the way.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera2D.h"
#include "engine/render/Letterbox.h"

namespace
{

using eng::Camera2D;
using eng::Letterbox;
using eng::Vec2;

// The tolerance is absolute, one thousandth of a unit or pixel, and the text tells which table row
// failed.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(Camera2D, ConvertsBetweenItsSpaceAndScreenPixels)
{
    struct Case
    {
        const char* what;
        Camera2D camera;
        Vec2 point;  // camera space
        Vec2 screen; // logical pixels, y down
    };
    const Case cases[] = {
        {"centre maps to the screen centre", Camera2D({0, 0}, 8.0f), {0, 0}, {270, 480}},
        {"y up in the world is up on screen", Camera2D({0, 0}, 8.0f), {1, 1}, {330, 420}},
        {"top-left corner", Camera2D({0, 0}, 8.0f), {-4.5f, 8.0f}, {0, 0}},
        {"bottom-right corner", Camera2D({0, 0}, 8.0f), {4.5f, -8.0f}, {540, 960}},
        {"moved and zoomed camera", Camera2D({2, 3}, 4.0f), {3, 2}, {390, 600}},
        {"canvas camera, half scale", Camera2D::ForCanvas({1080, 1920}), {540, 960}, {540, 0}},
        {"canvas camera, other viewport", Camera2D::ForCanvas({100, 200}, {50, 100}), {-50, -100}, {0, 100}},
    };
    // The camera's size is half the visible height, so size 8 gives 480 / 8 = 60 pixels per unit
    // and (1, 1) lands at (270 + 60, 480 - 60). Size 4 doubles that to 120.
    for (const Case& c : cases)
    {
        ExpectNear(c.camera.ToScreen(c.point), c.screen, c.what);
        ExpectNear(c.camera.FromScreen(c.screen), c.point, c.what);
    }
}

TEST(Camera2D, VisibleRectFollowsTheViewportAspect)
{
    const Camera2D cam({1, 2}, 8.0f);
    EXPECT_FLOAT_EQ(cam.HalfWidth(), 4.5f);
    // The rect starts at its lowest x and y: 1 - 4.5 = -3.5 and 2 - 8 = -6. The half width is 8 ×
    // 540 / 960 = 4.5.
    const eng::Rect r = cam.VisibleRect();
    EXPECT_FLOAT_EQ(r.x, -3.5f);
    EXPECT_FLOAT_EQ(r.y, -6.0f);
    EXPECT_FLOAT_EQ(r.w, 9.0f);
    EXPECT_FLOAT_EQ(r.h, 16.0f);
}

TEST(Camera2D, ConvertsWorldToUiThroughTheScreen)
{
    const Camera2D world({0, 0}, 8.0f);
    const Camera2D ui = Camera2D::ForCanvas({1080, 1920});
    // World (1, 1) is 60 pixels from the screen centre each way, and a canvas unit is half a
    // pixel, which makes 120.
    ExpectNear(Camera2D::Convert({1, 1}, world, ui), {120, 120}, "world to ui");
    ExpectNear(Camera2D::Convert({120, 120}, ui, world), {1, 1}, "ui to world");
}

TEST(Camera2D, DegenerateCameraDoesNotDivideByZero)
{
    const Camera2D cam({5, 6}, 0.0f);
    EXPECT_EQ(cam.PixelsPerUnit(), 0.0f);
    ExpectNear(cam.FromScreen({10, 10}), {5, 6}, "collapses to the centre");
}

TEST(Letterbox, MapsWindowPixelsToTheLogicalScreen)
{
    struct Case
    {
        const char* what;
        Vec2 window; // window size
        Vec2 point;  // window pixels
        Vec2 logical;
        bool isInside;
    };
    const Case cases[] = {
        {"same size", {540, 960}, {100, 200}, {100, 200}, true},
        {"wide window: bars left and right", {1080, 960}, {270, 0}, {0, 0}, true},
        {"wide window: centre", {1080, 960}, {540, 480}, {270, 480}, true},
        {"wide window: in the left bar", {1080, 960}, {100, 100}, {-170, 100}, false},
        {"tall window: bars above and below", {540, 1920}, {0, 480}, {0, 0}, true},
        {"tall window: in the bottom bar", {540, 1920}, {10, 1500}, {10, 1020}, false},
        {"half-size window", {270, 480}, {135, 240}, {270, 480}, true},
        {"double-size wide window", {2160, 1920}, {540 + 540, 960}, {270, 480}, true},
    };
    // The smaller of the two size ratios sets the scale. A 1080 by 960 window allows 2 across but
    // 1 down, so the scale is 1 and each side bar is (1080 - 540) / 2 = 270 wide. Points in a bar
    // still convert both ways, to coordinates outside the logical screen.
    for (const Case& c : cases)
    {
        const Letterbox box{{540, 960}, c.window};
        ExpectNear(box.WindowToLogical(c.point), c.logical, c.what);
        ExpectNear(box.LogicalToWindow(c.logical), c.point, c.what);
        EXPECT_EQ(box.IsInside(c.point), c.isInside) << c.what;
    }
}

TEST(Letterbox, MinimisedWindowMapsSafely)
{
    const Letterbox box{{540, 960}, {0, 0}};
    EXPECT_EQ(box.Scale(), 0.0f);
    ExpectNear(box.WindowToLogical({5, 5}), {0, 0}, "no division by zero");
    // With no picture at all, even the window's own origin counts as outside.
    EXPECT_FALSE(box.IsInside({0, 0}));
}

TEST(Camera2D, WindowMousePositionReachesTheWorldThroughTheLetterbox)
{
    const Camera2D world({0, 0}, 8.0f);
    const Letterbox box{{540, 960}, {1080, 960}};
    ExpectNear(world.FromWindow({540, 480}, box), {0, 0}, "window centre is the world centre");
    // Taking off the bar of 270 leaves logical (330, 420), which is world (1, 1).
    ExpectNear(world.FromWindow({270 + 330, 420}, box), {1, 1}, "offset by the left bar");
}

} // namespace
