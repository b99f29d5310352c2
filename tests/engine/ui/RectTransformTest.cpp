/*
 * Checks how anchors, pivot, size delta and anchored position become a local position and a
 * rectangle, and how a canvas scales itself and converts points between spaces. A table of cases
 * runs through one parameterised body, the fixture tests change a child under a 200 x 100 parent,
 * and the last two tests work on the canvas. The setters of a RectTransform show in the local
 * position at once, whereas a new parent or a changed canvas field takes effect at the next layout
 * or draw.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Canvas.h"

namespace
{

using eng::Rect;
using eng::Vec2;

// One row of the table: the values to set, then the wanted results. `wantLocal` is where the pivot
// lands, measured from the parent's origin. `wantRect` is in the child's own space, whose origin
// is the pivot, so its x and y are minus pivot times size.
struct LayoutCase
{
    const char* name;
    Vec2 parentSize;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 wantLocal;
    Rect wantRect;
};

// GoogleTest finds this by argument lookup and shows the case name in its messages in place of the
// raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(RectLayout, PlacesThePivotAndSizesTheRectangle)
{
    const LayoutCase& c = GetParam();
    eng::Scene scene;
    eng::Object& root = scene.Create("Canvas");
    root.Add<eng::Canvas>();
    eng::Object& parent = scene.Create("Parent", &root);
    parent.Add<eng::RectTransform>().SetSizeDelta(c.parentSize);
    eng::Object& child = scene.Create("Child", &parent);
    auto& rt = child.Add<eng::RectTransform>();
    // The anchors span a part of the parent, the size delta is added to that span, and the pivot
    // lies at its own fraction of the span plus the anchored position. In OffCentreAnchorsAndPivot
    // the span is 0.5 * 540 = 270 wide from x = -135, so the pivot is at -135 + 0.2 * 270 = -81
    // and the rectangle starts at -0.2 * 270 = -54.
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchored);

    EXPECT_FLOAT_EQ(child.LocalPosition().x, c.wantLocal.x);
    EXPECT_FLOAT_EQ(child.LocalPosition().y, c.wantLocal.y);
    const Rect r = rt.GetRect();
    EXPECT_FLOAT_EQ(r.x, c.wantRect.x);
    EXPECT_FLOAT_EQ(r.y, c.wantRect.y);
    EXPECT_FLOAT_EQ(r.w, c.wantRect.w);
    EXPECT_FLOAT_EQ(r.h, c.wantRect.h);
}

// Parent rectangles are centred on their own origin (pivot 0.5), so a 200 x 100 parent spans (-100, -50)..(100, 50).
INSTANTIATE_TEST_SUITE_P(
    AnchorsPivotsParents, RectLayout,
    ::testing::Values(
        LayoutCase{"CentreCentre",
                   {200, 100},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {10, 20},
                   {50, 40},
                   {10, 20},
                   {-25, -20, 50, 40}},
        LayoutCase{"LowerLeftCorner", {200, 100}, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 10}, {-95, -45}, {0, 0, 20, 10}},
        LayoutCase{
            "UpperRightCorner", {200, 100}, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 10}, {95, 45}, {-20, -10, 20, 10}},
        LayoutCase{
            "StretchInset", {200, 100}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}},
        LayoutCase{
            "StretchTopLeftPivot", {200, 100}, {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {-100, 50}, {0, -100, 200, 100}},
        LayoutCase{"TopBand", {200, 100}, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 30}, {0, 40}, {-80, -30, 160, 30}},
        LayoutCase{"PortraitBottomBand",
                   {540, 960},
                   {0, 0},
                   {1, 0},
                   {0.5f, 0},
                   {0, 20},
                   {0, 80},
                   {0, -460},
                   {-270, 0, 540, 80}},
        LayoutCase{"OffCentreAnchorsAndPivot",
                   {540, 960},
                   {0.25f, 0.5f},
                   {0.75f, 0.5f},
                   {0.2f, 0.8f},
                   {0, 0},
                   {0, 100},
                   {-81, 0},
                   {-54, -80, 270, 100}},
        LayoutCase{
            "EmptyParentStretch", {0, 0}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {3, 4}, {30, 40}, {3, 4}, {-15, -20, 30, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

// The members are built in the order they are declared, each from the ones before it, so that
// order must stay. The constructor's body runs after them: the child already has its RectTransform
// when the canvas and the parent's rectangle are added, the reverse of the top-down order in
// RectLayout.
class RectFixture : public ::testing::Test
{
protected:
    RectFixture()
    {
        root.Add<eng::Canvas>();
        parent.Add<eng::RectTransform>().SetSizeDelta({200, 100});
    }
    eng::Scene scene;
    eng::Object& root = scene.Create("Canvas");
    eng::Object& parent = scene.Create("Parent", &root);
    eng::Object& child = scene.Create("Child", &parent);
    eng::RectTransform& rt = child.Add<eng::RectTransform>();
};

TEST_F(RectFixture, OffsetsMoveOneCornerEach)
{
    // The lower anchor is at (-100 + 0.2 * 200, -50 + 0.3 * 100) = (-60, -20) and the upper one at
    // (20, 20). Each offset is the distance of a corner from its own anchor.
    rt.SetAnchors({0.2f, 0.3f}, {0.6f, 0.7f});
    rt.SetPivot({0.25f, 0.75f});
    rt.SetOffsetMin({10, 5});
    rt.SetOffsetMax({-20, -15});
    // Span of the anchors 80 x 40, corners pulled in by the offsets: 50 x 20, lower-left at (-50, -15).
    EXPECT_FLOAT_EQ(rt.Size().x, 50);
    EXPECT_FLOAT_EQ(rt.Size().y, 20);
    EXPECT_NEAR(child.LocalPosition().x, -50 + 0.25f * 50, 1e-4f);
    EXPECT_NEAR(child.LocalPosition().y, -15 + 0.75f * 20, 1e-4f);
    EXPECT_FLOAT_EQ(rt.OffsetMin().x, 10);
    EXPECT_FLOAT_EQ(rt.OffsetMin().y, 5);
    EXPECT_FLOAT_EQ(rt.OffsetMax().x, -20);
    EXPECT_FLOAT_EQ(rt.OffsetMax().y, -15);

    // Moving the lower-left corner leaves the upper-right one where it was.
    rt.SetOffsetMin({0, 0});
    EXPECT_FLOAT_EQ(rt.OffsetMax().x, -20);
    EXPECT_FLOAT_EQ(rt.OffsetMax().y, -15);
    // The lower-left corner is back on its anchor at -60 and the upper-right one is still at 0, so
    // the width is 60.
    EXPECT_FLOAT_EQ(rt.Size().x, 60);
}

TEST_F(RectFixture, ParentResizeKeepsAnchoredPositionAndRelaysChildren)
{
    rt.SetAnchors({1, 0}, {1, 0}); // lower-right corner
    rt.SetAnchoredPosition({-10, 10});
    EXPECT_FLOAT_EQ(child.LocalPosition().x, 90);
    // No layout or draw follows, so the parent's setter itself has to move the child: the right
    // edge is now at 200 and the lower one at -150, giving 190 and -140.
    parent.Get<eng::RectTransform>()->SetSizeDelta({400, 300});
    EXPECT_FLOAT_EQ(child.LocalPosition().x, 190);
    EXPECT_FLOAT_EQ(child.LocalPosition().y, -140);
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().x, -10);
}

TEST_F(RectFixture, MovesOfTheTransformBecomeAnchoredPosition)
{
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetAnchoredPosition({-10, -10});
    // A local move tween (or any other code) moves the object; the rectangle follows it from then on.
    scene.Tweens().Play(eng::LocalMoveTo(child, {95, 30, 0}, 0.5f));
    // The frame lasts 1 s, longer than the 0.5 s tween, so a single advance takes the move to its
    // end.
    scene.BeginFrame({1.0f, 1.0, 1});
    scene.AdvanceTweensAndCalls();
    // The anchors sit at the parent's corner (100, 50), so the local position (95, 30) reads back
    // as (-5, -20).
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().x, -5);
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().y, -20);
    parent.Get<eng::RectTransform>()->SetSizeDelta({300, 100});
    // The right edge is now at 150, and 150 - 5 = 145. Had the rectangle kept its old offset of
    // -10, this would be 140.
    EXPECT_FLOAT_EQ(child.LocalPosition().x, 145);
    EXPECT_FLOAT_EQ(child.LocalPosition().y, 30);
}

TEST_F(RectFixture, ReparentedObjectsAreLaidOutInTheirNewParent)
{
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({0, 0});
    eng::Object& other = scene.Create("Other", &root);
    other.Add<eng::RectTransform>().SetSizeDelta({50, 50});
    child.SetParent(&other, false);
    // Reparenting alone does not place the child. The lower-left corner of the 50 x 50 parent is
    // (-25, -25), where the old parent had it at (-100, -50).
    root.Get<eng::Canvas>()->Layout();
    EXPECT_FLOAT_EQ(child.LocalPosition().x, -25);
    EXPECT_FLOAT_EQ(child.LocalPosition().y, -25);
}

TEST_F(RectFixture, ADrawLaysOutAgainWhatANewParentOrANewCanvasSizeMoves)
{
    rt.SetAnchors({0, 0}, {0, 0}); // the parent's lower-left corner
    rt.SetAnchoredPosition({0, 0});
    eng::Object& corner = scene.Create("Corner", &root); // the canvas's lower-left corner
    eng::RectTransform& cornerRt = corner.Add<eng::RectTransform>();
    cornerRt.SetAnchors({0, 0}, {0, 0});
    cornerRt.SetSizeDelta({10, 10});
    eng::Object& other = scene.Create("Other", &root);
    other.Add<eng::RectTransform>().SetSizeDelta({50, 50});
    eng::Canvas& canvas = *root.Get<eng::Canvas>();
    // What is drawn is never looked at; the draws are here for the layout they bring about.
    eng::DrawList list;
    eng::DrawContext context{list, {}};
    scene.Draw(context);
    EXPECT_FLOAT_EQ(child.LocalPosition().x, -100);
    EXPECT_FLOAT_EQ(corner.LocalPosition().x, -270);

    child.SetParent(&other, false); // keeps its local placement until laid out
    scene.Draw(context);
    EXPECT_FLOAT_EQ(child.LocalPosition().x, -25);
    EXPECT_FLOAT_EQ(child.LocalPosition().y, -25);

    canvas.referenceResolution = {1080, 1920}; // a plain field: the scene is not told
    // The canvas is now 1080 x 1920 units, so its lower-left corner lies at (-540, -960), though
    // no setter has run.
    scene.Draw(context);
    EXPECT_FLOAT_EQ(corner.LocalPosition().x, -540);
    EXPECT_FLOAT_EQ(corner.LocalPosition().y, -960);
}

// `match` weighs the two screen ratios: 0 follows the width, 1 the height.
struct ScalerCase
{
    Vec2 screen;
    float match;
    float wantScale;
    Vec2 wantSize;
};

TEST(CanvasScaler, FitsThePortraitReferenceToTheScreen)
{
    // A square 1080 screen is 2 times the reference width and 1.125 times its height. Halfway
    // between them the scale is the geometric mean, the root of 2 * 1.125 = 1.5, and not the plain
    // average 1.5625. The canvas size is the screen divided by the scale: 1080 / 1.5 = 720.
    const ScalerCase cases[] = {
        {{540, 960}, 0.0f, 1.0f, {540, 960}},   {{1080, 1920}, 0.0f, 2.0f, {540, 960}},
        {{1080, 1080}, 0.0f, 2.0f, {540, 540}}, {{1080, 1080}, 1.0f, 1.125f, {960, 960}},
        {{1080, 1080}, 0.5f, 1.5f, {720, 720}}, {{270, 960}, 1.0f, 1.0f, {270, 960}},
    };
    for (const ScalerCase& c : cases)
    {
        eng::Scene scene;
        auto& canvas = scene.Create("Canvas").Add<eng::Canvas>();
        canvas.matchWidthOrHeight = c.match;
        canvas.SetScreenSize(c.screen);
        EXPECT_NEAR(canvas.ScaleFactor(), c.wantScale, 1e-4f) << c.screen.x << "x" << c.screen.y << " m" << c.match;
        EXPECT_NEAR(canvas.Size().x, c.wantSize.x, 1e-2f);
        EXPECT_NEAR(canvas.Size().y, c.wantSize.y, 1e-2f);
        // The UI camera shows exactly the canvas.
        const eng::Vec2 topLeft = canvas.CanvasToScreen({-c.wantSize.x / 2, c.wantSize.y / 2});
        // Screen y grows downwards from the top, canvas y upwards from the centre, so the canvas's
        // upper-left corner is the screen's origin.
        EXPECT_NEAR(topLeft.x, 0.0f, 1e-2f);
        EXPECT_NEAR(topLeft.y, 0.0f, 1e-2f);
    }
}

TEST(CanvasConversions, WorldScreenAndRectangleSpacesMeetThroughTheCameras)
{
    eng::Scene scene;
    eng::Object& root = scene.Create("Canvas");
    auto& canvas = root.Add<eng::Canvas>();
    canvas.SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 4.8f)); // 100 px per world unit
    eng::Object& icon = scene.Create("Icon", &root);
    auto& rt = icon.Add<eng::RectTransform>();
    rt.SetAnchoredPosition({50, 50});
    icon.SetLocalScale({2, 2, 1});

    // One world unit is 100 pixels, so the point lies 100 right of and above the centre (270,
    // 480): x = 370, y = 380.
    const Vec2 screen = canvas.WorldToScreen({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(screen.x, 370);
    EXPECT_FLOAT_EQ(screen.y, 380);
    const Vec2 onCanvas = canvas.WorldToCanvas({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(onCanvas.x, 100);
    EXPECT_FLOAT_EQ(onCanvas.y, 100);
    // Takes off the icon's position and then its scale: (100 - 50) / 2 = 25. The call after it
    // goes the other way and must return to the same pixel.
    const Vec2 local = canvas.WorldToLocal(icon, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(local.x, 25);
    EXPECT_FLOAT_EQ(local.y, 25);
    const Vec2 back = canvas.LocalToScreen(icon, local);
    EXPECT_FLOAT_EQ(back.x, 370);
    EXPECT_FLOAT_EQ(back.y, 380);
    const Vec2 world = canvas.CanvasToWorld(onCanvas);
    EXPECT_FLOAT_EQ(world.x, 1);
    EXPECT_FLOAT_EQ(world.y, 1);
}

} // namespace
