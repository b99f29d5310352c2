#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HoleOverlay.h"
#include "engine/ui/ModalDimmer.h"
#include "engine/ui/OverlayHole.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiImage.h"

namespace
{

using eng::PointerPhase;
using eng::Vec2;

// A board piece in the world: counts the presses the engine's colliders give it.
class PressCounter final : public eng::ComponentT<PressCounter>
{
public:
    int begins = 0;
    int enters = 0;
    void OnPressBegin(const eng::PointerInfo&) override { ++begins; }
    void OnPressEnter(const eng::PointerInfo&) override { ++enters; }
};

// Records the UI events an element gets, in order.
class Recorder final : public eng::ComponentT<Recorder>, public eng::UiPointerHandler
{
public:
    std::vector<std::string> events;
    bool drags = false;
    [[nodiscard]] bool WantsHover() const override { return true; }
    [[nodiscard]] bool WantsPress() const override { return true; }
    [[nodiscard]] bool WantsDrag() const override { return drags; }
    void OnUiPointerEnter(const eng::UiPointerEvent&) override { events.push_back("enter"); }
    void OnUiPointerExit(const eng::UiPointerEvent&) override { events.push_back("exit"); }
    void OnUiPointerDown(const eng::UiPointerEvent&) override { events.push_back("down"); }
    void OnUiPointerUp(const eng::UiPointerEvent&) override { events.push_back("up"); }
    void OnUiPointerClick(const eng::UiPointerEvent&) override { events.push_back("click"); }
    void OnUiBeginDrag(const eng::UiPointerEvent&) override { events.push_back("begin-drag"); }
    void OnUiDrag(const eng::UiPointerEvent&) override { events.push_back("drag"); }
    void OnUiEndDrag(const eng::UiPointerEvent&) override { events.push_back("end-drag"); }
};

class UiInputFixture : public ::testing::Test
{
protected:
    UiInputFixture()
    {
        ui.Attach(engine);
        // Two board cells in the world: one at the origin, one a unit to the right (100 px on screen).
        for (float x : {0.0f, 1.0f})
        {
            eng::Object& cell = scene.Create("Cell");
            cell.SetLocalPosition({x, 0.0f, 0.0f});
            cell.Add<eng::Collider>();
            cells.push_back(&cell.Add<PressCounter>());
        }
    }
    // A press and release at a canvas point, stepped through one frame.
    void Tap(Vec2 canvasPoint)
    {
        const Vec2 s = uitest::Screen(canvasPoint);
        const eng::PointerInfo info{canvas.ScreenToWorld(s), s};
        ui.QueuePointer(PointerPhase::Down, info);
        ui.QueuePointer(PointerPhase::Up, info);
        engine.Step();
    }
    void Pointer(PointerPhase phase, Vec2 canvasPoint)
    {
        const Vec2 s = uitest::Screen(canvasPoint);
        ui.QueuePointer(phase, {canvas.ScreenToWorld(s), s});
        engine.Step();
    }

    eng::Engine engine;
    eng::UiInput ui; // detaches before the engine goes
    eng::Scene& scene = engine.GetScene();
    eng::Canvas& canvas = uitest::MakeCanvas(scene);
    std::vector<PressCounter*> cells;
};

TEST_F(UiInputFixture, ModalDimmerBlocksTheBoardUntilItCloses)
{
    eng::Object& dimmer = uitest::MakeStretched(scene, canvas.GetObject(), "Dimmer");
    auto& shade = dimmer.Add<eng::ModalDimmer>();
    int shadeClicks = 0;
    shade.onClick.Subscribe([&] { ++shadeClicks; });

    Tap({0, 0});
    EXPECT_EQ(cells[0]->begins, 0);
    EXPECT_EQ(shadeClicks, 1);
    // The board's own question gets the same answer, anywhere on the screen.
    EXPECT_TRUE(engine.Pointer().IsOverUi(uitest::Screen({0, 0})));
    EXPECT_TRUE(engine.Pointer().IsOverUi({1.0f, 1.0f}));

    dimmer.SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(cells[0]->begins, 1);
    EXPECT_FALSE(engine.Pointer().IsOverUi(uitest::Screen({0, 0})));
}

TEST_F(UiInputFixture, HoleInTheShadeLetsATouchThroughToTheBoard)
{
    eng::Object& shadeObj = uitest::MakeStretched(scene, canvas.GetObject(), "Shade");
    shadeObj.Add<eng::HoleOverlay>();
    eng::Object& hole = scene.Create("Hole", &shadeObj);
    hole.Add<eng::OverlayHole>().size = {100, 100};
    hole.SetLocalPosition({-50, -50, 0}); // corner at the origin: the hole covers cell 0 only

    Tap({0, 0});   // in the hole, over cell 0
    Tap({100, 0}); // on the shade, over cell 1
    EXPECT_EQ(cells[0]->begins, 1);
    EXPECT_EQ(cells[1]->begins, 0);

    // A hole that closes (its object hidden) blocks again.
    hole.SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(cells[0]->begins, 1);
}

TEST_F(UiInputFixture, APressThatBeganOnTheUiStaysOffTheBoard)
{
    eng::Object& panel = uitest::MakeRect(scene, canvas.GetObject(), "Panel", {0, 200}, {200, 100});
    panel.Add<eng::UiImage>();
    Pointer(PointerPhase::Down, {0, 200});
    Pointer(PointerPhase::Move, {0, 0}); // slides onto cell 0 while pressed
    Pointer(PointerPhase::Move, {100, 0});
    Pointer(PointerPhase::Up, {100, 0});
    EXPECT_EQ(cells[0]->begins + cells[0]->enters + cells[1]->begins + cells[1]->enters, 0);
    // A press that began on the board still works when it crosses UI (none there is hit).
    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Move, {100, 0});
    Pointer(PointerPhase::Up, {100, 0});
    EXPECT_EQ(cells[0]->begins, 1);
    EXPECT_EQ(cells[1]->enters, 1);
}

TEST_F(UiInputFixture, TopmostElementWins)
{
    eng::Object& lower = uitest::MakeRect(scene, canvas.GetObject(), "Lower", {0, 0}, {200, 200});
    lower.Add<eng::UiImage>();
    auto& lowerRec = lower.Add<Recorder>();
    eng::Object& upper = uitest::MakeRect(scene, canvas.GetObject(), "Upper", {50, 0}, {100, 100});
    upper.Add<eng::UiImage>();
    auto& upperRec = upper.Add<Recorder>();
    const eng::Object* lowerPtr = &lower;
    const eng::Object* upperPtr = &upper;

    EXPECT_EQ(ui.Raycast(scene, uitest::Screen({50, 0})), upperPtr); // later sibling draws on top
    EXPECT_EQ(ui.Raycast(scene, uitest::Screen({-50, 0})), lowerPtr);
    upper.SetSiblingIndex(0);
    EXPECT_EQ(ui.Raycast(scene, uitest::Screen({50, 0})), lowerPtr);
    upper.SetLocalPosition({50, 0, -1}); // nearer than its sibling beats hierarchy order
    EXPECT_EQ(ui.Raycast(scene, uitest::Screen({50, 0})), upperPtr);
    upper.Get<eng::UiImage>()->raycastTarget = false;
    EXPECT_EQ(ui.Raycast(scene, uitest::Screen({50, 0})), lowerPtr);

    Tap({-50, 0});
    EXPECT_EQ(lowerRec.events, (std::vector<std::string>{"enter", "down", "up", "click"}));
    EXPECT_TRUE(upperRec.events.empty());
}

TEST_F(UiInputFixture, MasksAndGroupsDecideWhatCanBeHit)
{
    eng::Object& window = uitest::MakeRect(scene, canvas.GetObject(), "Window", {0, 0}, {100, 100});
    window.Add<eng::RectMask>();
    eng::Object& content = uitest::MakeRect(scene, window, "Content", {0, 0}, {300, 300});
    content.Add<eng::UiImage>();
    EXPECT_NE(ui.Raycast(scene, uitest::Screen({40, 40})), nullptr);
    EXPECT_EQ(ui.Raycast(scene, uitest::Screen({120, 0})), nullptr); // outside the mask: clipped away

    auto& group = window.Add<eng::CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(ui.Raycast(scene, uitest::Screen({40, 40})), nullptr);
}

TEST_F(UiInputFixture, ButtonClicksOnlyWhenPressAndReleaseMeetOverIt)
{
    eng::Object& b = uitest::MakeRect(scene, canvas.GetObject(), "Button", {0, 300}, {200, 80});
    b.Add<eng::UiImage>();
    auto& button = b.Add<eng::Button>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });

    Tap({0, 300});
    EXPECT_EQ(clicks, 1);

    Pointer(PointerPhase::Down, {0, 300});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(b.Get<eng::UiImage>()->Tint(), button.pressedTint);
    Pointer(PointerPhase::Move, {0, 0});
    Pointer(PointerPhase::Up, {0, 0}); // released elsewhere: no click
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    EXPECT_EQ(b.Get<eng::UiImage>()->Tint(), button.disabledTint);
    Tap({0, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(cells[0]->begins, 0); // a disabled button still covers the board

    button.SetInteractable(true);
    auto& group = b.Add<eng::CanvasGroup>();
    group.interactable = false; // a locked window locks its buttons
    Tap({0, 300});
    EXPECT_EQ(clicks, 1);
    engine.Step();
    EXPECT_EQ(b.Get<eng::UiImage>()->Tint(), button.disabledTint);
}

TEST_F(UiInputFixture, ACopiedButtonTintsItsOwnGraphicAndFollowsTheGroupsAboveIt)
{
    eng::Object& window = uitest::MakeRect(scene, canvas.GetObject(), "Window", {0, 0}, {400, 400});
    auto& group = window.Add<eng::CanvasGroup>();
    eng::Object& b = uitest::MakeRect(scene, window, "Button", {0, 100}, {200, 80});
    auto& button = b.Add<eng::Button>(); // before its graphic: the tint finds the graphic once there is one
    engine.Step();
    auto& image = b.Add<eng::UiImage>();
    engine.Step();
    eng::Object& copy = scene.Instantiate(b, &canvas.GetObject()); // outside the window's group
    group.interactable = false;
    engine.Step();
    EXPECT_EQ(image.Tint(), button.disabledTint);
    EXPECT_EQ(copy.Get<eng::UiImage>()->Tint(), button.normalTint);
    group.interactable = true;
    engine.Step();
    EXPECT_EQ(image.Tint(), button.normalTint);
}

TEST_F(UiInputFixture, DragTakenByAParentCancelsTheClick)
{
    eng::Object& list = uitest::MakeRect(scene, canvas.GetObject(), "List", {0, 0}, {300, 300});
    list.Add<eng::UiImage>();
    auto& listRec = list.Add<Recorder>();
    listRec.drags = true;
    eng::Object& item = uitest::MakeRect(scene, list, "Item", {0, 0}, {100, 100});
    item.Add<eng::UiImage>();
    auto& itemRec = item.Add<Recorder>();

    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Move, {0, 4}); // under the drag threshold
    Pointer(PointerPhase::Move, {0, 30});
    Pointer(PointerPhase::Up, {0, 30});
    EXPECT_EQ(itemRec.events, (std::vector<std::string>{"enter", "down", "up"})); // still hovered, no click
    EXPECT_EQ(listRec.events, (std::vector<std::string>{"begin-drag", "drag", "end-drag"}));
}

} // namespace

namespace
{

TEST(UiInputSceneChange, APressOnTheUiBeforeASceneChangeClicksNothingInTheNext)
{
    eng::Engine engine;
    eng::UiInput ui;
    ui.Attach(engine);
    // A button in the middle of the canvas; every scene builds the same one, so slots and addresses repeat.
    int clicks = 0;
    const auto build = [&clicks](eng::Scene& scene)
    {
        eng::Canvas& canvas = uitest::MakeCanvas(scene);
        eng::Object& b = uitest::MakeRect(scene, canvas.GetObject(), "Button", {0, 0}, {200, 80});
        b.Add<eng::UiImage>();
        b.Add<eng::Button>().onClick.Subscribe([&clicks] { ++clicks; });
        return &b;
    };
    build(engine.GetScene());
    const eng::Vec2 centre = uitest::Screen({0, 0});
    ui.QueuePointer(PointerPhase::Down, {{}, centre});
    engine.LoadScene([&](eng::Scene& scene) { build(scene); });
    engine.Step();
    EXPECT_TRUE(ui.IsPressOnUi());

    ui.QueuePointer(PointerPhase::Up, {{}, centre}); // released over the new scene's button
    engine.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui.IsPressOnUi());

    ui.QueuePointer(PointerPhase::Down, {{}, centre});
    ui.QueuePointer(PointerPhase::Up, {{}, centre});
    engine.Step();
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace
{

// The UI's answer for a point is found once in a frame's dispatch while nothing changes; a handler that opens a
// shade, or a change made between frames, is seen by the next event.
TEST_F(UiInputFixture, WhatAHandlerOrAFrameChangesIsSeenByTheNextEvent)
{
    eng::Object& b = uitest::MakeRect(scene, canvas.GetObject(), "Button", {0, 300}, {200, 80});
    b.Add<eng::UiImage>();
    eng::Object& shade = uitest::MakeStretched(scene, canvas.GetObject(), "Shade");
    auto& image = shade.Add<eng::UiImage>();
    shade.SetActive(false);
    b.Add<eng::Button>().onClick.Subscribe([&] { shade.SetActive(true); });

    const auto at = [&](Vec2 p)
    {
        const Vec2 s = uitest::Screen(p);
        return eng::PointerInfo{canvas.ScreenToWorld(s), s};
    };
    ui.QueuePointer(PointerPhase::Down, at({0, 0})); // the board, then the button, then the board again
    ui.QueuePointer(PointerPhase::Up, at({0, 0}));
    ui.QueuePointer(PointerPhase::Down, at({0, 300}));
    ui.QueuePointer(PointerPhase::Up, at({0, 300}));
    ui.QueuePointer(PointerPhase::Down, at({0, 0}));
    ui.QueuePointer(PointerPhase::Up, at({0, 0}));
    engine.Step();
    EXPECT_EQ(cells[0]->begins, 1); // the shade the click opened covers the board for the third press

    image.raycastTarget = false; // no object changes: only the next frame's dispatch sees it
    Tap({0, 0});
    EXPECT_EQ(cells[0]->begins, 2);
}

} // namespace
