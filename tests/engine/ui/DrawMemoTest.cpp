#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestScene.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

// A draw keeps world matrices, rectangle sizes and mask rectangles while it walks the tree. These tests change
// the tree in the middle of a draw, or between two draws, and check that what is read after the change is what
// the tree says then, not what was kept before it.
namespace
{

// What an element reads of the tree when it draws.
struct Reading
{
    eng::Vec2 size;
    eng::Vec3 world;
    eng::Rect clip;
};

Reading Read(const eng::Object& target, const eng::RectMask& mask)
{
    return {target.Get<eng::RectTransform>()->Size(), target.WorldMatrix().t, mask.CanvasRect()};
}

// Runs `fn` when its object draws.
struct OnDraw final : eng::ComponentT<OnDraw>
{
    std::function<void()> fn;
    void Draw(eng::DrawContext&) override
    {
        if (fn) fn();
    }
};

void ExpectSame(const Reading& got, const Reading& want, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.size.x, want.size.x, 1e-3f);
    EXPECT_NEAR(got.size.y, want.size.y, 1e-3f);
    EXPECT_NEAR(got.world.x, want.world.x, 1e-3f);
    EXPECT_NEAR(got.world.y, want.world.y, 1e-3f);
    EXPECT_NEAR(got.clip.x, want.clip.x, 1e-3f);
    EXPECT_NEAR(got.clip.w, want.clip.w, 1e-3f);
    EXPECT_NEAR(got.clip.h, want.clip.h, 1e-3f);
}

void Draw(eng::Scene& scene)
{
    eng::DrawList list;
    eng::DrawContext context{list, {}};
    scene.Draw(context);
}

// canvas > panel (200 x 100, a mask) > item (fills the panel), and `other` filling the canvas; the canvas's later
// children read the item (or `other`) before and after one of them changes the tree.
struct Tree
{
    eng::Scene scene;
    eng::Canvas& canvas = uitest::MakeCanvas(scene);
    eng::Object& panel = uitest::MakeRect(scene, canvas.GetObject(), "panel", {10.0f, 20.0f}, {200.0f, 100.0f});
    eng::RectMask& mask = panel.Add<eng::RectMask>();
    eng::Object& item = uitest::MakeStretched(scene, panel, "item");
    eng::Object& other = uitest::MakeStretched(scene, canvas.GetObject(), "other");
    const eng::Object* target = &item; // what the readers read; a change may point it elsewhere
    Reading before, after;

    Tree()
    {
        scene.Create("before", &canvas.GetObject()).Add<OnDraw>().fn = [this] { before = Read(*target, mask); };
    }
    void ChangeThenRead(std::function<void()> change)
    {
        scene.Create("change", &canvas.GetObject()).Add<OnDraw>().fn = std::move(change);
        scene.Create("after", &canvas.GetObject()).Add<OnDraw>().fn = [this] { after = Read(*target, mask); };
    }
};

TEST(DrawMemo, AChangeMadeWhileTheSceneDrawsIsSeenByWhatDrawsAfterIt)
{
    struct Case
    {
        const char* name;
        std::function<void(Tree&)> change;
        bool readOther = false; // read `other` rather than the item
    };
    const Case cases[] = {
        {"the panel is resized",
         [](Tree& t) {
             t.panel.Get<eng::RectTransform>()->SetSizeDelta({300.0f, 80.0f});
         }},
        {"the panel moves",
         [](Tree& t) {
             t.panel.SetLocalPosition({40.0f, -30.0f, 0.0f});
         }},
        {"the canvas is scaled",
         [](Tree& t) {
             t.canvas.GetObject().SetLocalScale({2.0f, 2.0f, 1.0f});
         }},
        {"the item moves to another parent", [](Tree& t) { t.item.SetParent(&t.other, false); }},
        {"a copy of the item is made elsewhere", [](Tree& t) { t.target = &t.scene.Instantiate(t.item, &t.other); }},
        {"the screen changes size",
         [](Tree& t) {
             t.canvas.SetScreenSize({540.0f, 1200.0f});
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tree t;
        if (c.readOther) t.target = &t.other;
        t.ChangeThenRead([&] { c.change(t); });
        Draw(t.scene);
        const Reading now = Read(*t.target, t.mask); // between draws nothing is kept: the tree as it is
        ExpectSame(t.after, now, "read after the change");
        const bool changed = t.before.size.x != now.size.x || t.before.size.y != now.size.y ||
                             t.before.world.x != now.world.x || t.before.world.y != now.world.y ||
                             t.before.clip.x != now.clip.x;
        EXPECT_TRUE(changed) << "the change should show in what is read";
    }
}

TEST(DrawMemo, NothingIsKeptFromOneDrawToTheNext)
{
    Tree t;
    t.target = &t.other;
    t.ChangeThenRead([] {});
    Draw(t.scene);
    ASSERT_NEAR(t.after.size.y, 960.0f, 1e-3f);
    // A canvas's scaling is a plain field, written without telling the scene: the next draw must still see it.
    t.canvas.matchWidthOrHeight = 1.0f;
    t.canvas.referenceResolution = {540.0f, 480.0f}; // keep the height: two screen pixels a unit
    Draw(t.scene);
    EXPECT_NEAR(t.after.size.x, 270.0f, 1e-3f);
    EXPECT_NEAR(t.after.size.y, 480.0f, 1e-3f);
}

} // namespace
