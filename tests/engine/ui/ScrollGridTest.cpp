#include "engine/ui/ScrollGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"

namespace
{

// What the provider wrote into an item: the index it shows.
class ItemIndex final : public eng::ComponentT<ItemIndex>
{
public:
    // Starts at -1, which matches no slot, so an item the provider never stamped fails the
    // comparison.
    int index = -1;
};

// A 300 x 400 list centred on the canvas, so that its top edge is at y = 200 and its right edge at
// x = 150. Tests call Init with the item count they need before they scroll.
class ScrollGridFixture : public ::testing::Test
{
protected:
    ScrollGridFixture()
    {
        ui.Attach(engine);
        eng::Object& view = uitest::MakeRect(scene, canvas.GetObject(), "List", {0, 0}, {300, 400});
        view.Add<eng::UiImage>();
        grid = &view.Add<eng::ScrollGrid>();
        grid->columns = 3;
        grid->itemSize = {90, 90};
        grid->spacing = {10, 10}; // rows every 100 units: 4 in view, a fifth while between rows
        eng::Object& templ = scene.Create("Item");
        templ.Add<eng::UiImage>();
        templ.Add<ItemIndex>();
        // The provider asks for items by this object's name, so "Item" has to match in both
        // places.
        grid->AddTemplate(templ);
    }
    void Init(int count)
    {
        grid->Init(count,
                   [this](eng::ScrollGrid& g, int index, int, int)
                   {
                       // Counts the provider's calls, which lets a test tell a refresh from items
                       // left as they were.
                       ++provided;
                       eng::Object* item = g.NewItem("Item");
                       item->Get<ItemIndex>()->index = index;
                       return item;
                   });
    }
    // The indices the shown items carry, checked against where the grid says they are.
    std::set<int> ShownIndices() const
    {
        std::set<int> out;
        for (int i = 0; i < grid->ItemCount(); ++i)
            if (const eng::Object* o = grid->GetShownItem(i))
            {
                EXPECT_EQ(o->Get<ItemIndex>()->index, i);
                out.insert(i);
            }
        return out;
    }
    // Takes frames + 2 engine steps: one for the press, one for each move and one for the release.
    // The y values are canvas units and are turned into screen positions before they are queued.
    void Drag(float fromY, float toY, int frames)
    {
        auto at = [&](float y) { return eng::PointerInfo{{}, uitest::Screen({0, y})}; };
        ui.QueuePointer(eng::PointerPhase::Down, at(fromY));
        engine.Step();
        // Counts from 1 so that the last move lands exactly on toY and the release adds no
        // movement.
        for (int i = 1; i <= frames; ++i)
        {
            ui.QueuePointer(eng::PointerPhase::Move, at(fromY + (toY - fromY) * i / frames));
            engine.Step();
        }
        ui.QueuePointer(eng::PointerPhase::Up, at(toY));
        engine.Step();
    }

    eng::Engine engine;
    eng::UiInput ui;
    eng::Scene& scene = engine.GetScene();
    eng::Canvas& canvas = uitest::MakeCanvas(scene);
    eng::ScrollGrid* grid = nullptr;
    int provided = 0;
};

TEST_F(ScrollGridFixture, ScrollingThreeHundredItemsKeepsTheObjectCountBounded)
{
    Init(300);
    EXPECT_EQ(ShownIndices(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const std::size_t objectsAtStart = scene.ObjectCount();
    int mostShown = 0;
    // 37 does not divide the row pitch of 100, so the offsets stop at many different places within
    // a row.
    for (float offset = 0; offset <= grid->MaxScroll(); offset += 37.0f)
    {
        grid->SetScrollOffset(offset);
        engine.Step();
        mostShown = std::max(mostShown, grid->ShownItemCount());
        const std::set<int> shown = ShownIndices();
        ASSERT_FALSE(shown.empty());
        // Exactly the rows that meet the viewport are shown.
        const int firstRow = static_cast<int>(std::floor((offset - 90.0f) / 100.0f)) + 1;
        // Row r covers 100r to 100r + 90 and is in view while its lower end is past the offset. At
        // offset 185 the sum gives floor(0.95) + 1 = row 1, which ends at 190, so the first index
        // is 3.
        EXPECT_EQ(*shown.begin(), std::max(0, firstRow) * 3) << offset;
    }
    // 100 rows at a pitch of 100, less the gap after the last row and less the viewport.
    EXPECT_EQ(grid->MaxScroll(), 100 * 100 - 10 - 400);
    // Five rows of three is the most that can meet the viewport at once, and items that scroll out
    // are used again.
    EXPECT_LE(mostShown, 15);
    EXPECT_LE(grid->MadeItemCount(), 15);
    EXPECT_LE(scene.ObjectCount(), objectsAtStart + 3); // a few more for a fifth row, never one per item
    grid->MoveToIndex(299);
    EXPECT_NE(grid->GetShownItem(299), nullptr);
    EXPECT_EQ(grid->GetShownItem(0), nullptr);
}

TEST_F(ScrollGridFixture, TheFirstLayoutMakesEveryItemTheViewCanShowAndScrollingMakesNoMore)
{
    Init(300);
    EXPECT_EQ(grid->ShownItemCount(), 12);
    EXPECT_EQ(grid->MadeItemCount(), 15); // five rows of three can meet the 400-unit view: made at once
    for (float offset = 0; offset <= grid->MaxScroll(); offset += 37.0f)
    {
        grid->SetScrollOffset(offset);
        engine.Step();
    }
    EXPECT_EQ(grid->MadeItemCount(), 15);
}

TEST_F(ScrollGridFixture, MoveToIndexPutsTheRowAtTheTopAndRefreshAsksAgain)
{
    Init(300);
    // Index 31 is the second in its row, 31 / 3 = 10, so the whole row from item 30 comes to the
    // top at 10 * 100.
    grid->MoveToIndex(31); // row 10
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 1000);
    eng::Object* item = grid->GetShownItem(30);
    ASSERT_NE(item, nullptr);
    const eng::Vec3 top = item->WorldPosition();
    EXPECT_FLOAT_EQ(top.y, 200 - 45); // its centre half an item below the viewport's top edge
    // Row 9 ends at 990, just above the viewport.
    EXPECT_EQ(grid->GetShownItem(29), nullptr);

    const int before = provided;
    grid->RefreshAllShownItems();
    // One provider call for each shown item, even though nothing scrolled.
    EXPECT_EQ(provided - before, grid->ShownItemCount());
    EXPECT_EQ(ShownIndices().size(), static_cast<std::size_t>(grid->ShownItemCount()));

    grid->MoveToIndex(10000); // clamped at the end
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), grid->MaxScroll());
}

TEST_F(ScrollGridFixture, DragScrollsAndCoastsToAStop)
{
    Init(300);
    Drag(-150, 150, 10);                         // finger up the screen by 300 units in 10 frames
    const float released = grid->ScrollOffset(); // the frame of the release already coasts a little
    // 30 units a frame were dragged, so the upper bound allows about one more frame of coasting.
    EXPECT_GE(released, 300.0f);
    EXPECT_LT(released, 340.0f);
    EXPECT_GT(grid->Velocity(), 0.0f);
    // The step limit keeps the test from hanging if the velocity never came down to exactly zero.
    for (int i = 0; i < 600 && grid->Velocity() != 0.0f; ++i)
        engine.Step();
    EXPECT_EQ(grid->Velocity(), 0.0f);
    EXPECT_GT(grid->ScrollOffset(), released + 100); // coasted on
    EXPECT_EQ(ShownIndices().size(), static_cast<std::size_t>(grid->ShownItemCount()));

    // Dragging back further than the list goes stops at its top, without coasting.
    grid->inertia = false;
    // Each drag asks for 380 units back, 1520 in all, and starts and ends inside the list's y
    // range of -200 to 200.
    for (int i = 0; i < 4; ++i)
        Drag(190, -190, 2);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 0.0f);
    EXPECT_EQ(grid->Velocity(), 0.0f);
    EXPECT_NE(grid->GetShownItem(0), nullptr);
}

// A fling toward the end slows every frame and stops exactly at the last row, never past it.
TEST_F(ScrollGridFixture, AFlingSlowsEveryFrameAndStopsAtTheEnd)
{
    Init(45); // 15 rows: 1090 units to scroll, less than the fling would coast
    Drag(-150, 150, 3);
    ASSERT_GT(grid->Velocity(), 1500.0f);
    float speed = grid->Velocity();
    float last = grid->ScrollOffset();
    int frames = 0;
    while (grid->Velocity() != 0.0f && frames < 600)
    {
        engine.Step();
        ++frames;
        EXPECT_LE(grid->ScrollOffset(), grid->MaxScroll());
        EXPECT_GE(grid->ScrollOffset(), last); // no bounce back either
        if (grid->Velocity() != 0.0f)
        {
            EXPECT_LT(grid->Velocity(), speed);
        }
        speed = grid->Velocity();
        last = grid->ScrollOffset();
    }
    EXPECT_EQ(grid->Velocity(), 0.0f);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), grid->MaxScroll());
    EXPECT_NE(grid->GetShownItem(44), nullptr);
}

TEST_F(ScrollGridFixture, AGlideEasesToItsTargetAndTheFingerTakesOver)
{
    Init(300);
    grid->ScrollTo(2000.0f, 0.5f);
    std::vector<float> steps;
    float before = grid->ScrollOffset();
    while (grid->IsGliding() && steps.size() < 100)
    {
        engine.Step();
        steps.push_back(grid->ScrollOffset() - before);
        before = grid->ScrollOffset();
    }
    ASSERT_GE(steps.size(), 29u);
    ASSERT_LE(steps.size(), 31u);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 2000.0f);
    EXPECT_GT(steps.front(), steps.back() * 5.0f); // quick away, soft landing
    EXPECT_NE(grid->GetShownItem(60), nullptr);

    grid->ScrollTo(0.0f, 1.0f);
    engine.Step();
    const float taken = grid->ScrollOffset();
    EXPECT_LT(taken, 2000.0f);
    Drag(0, 10, 1); // a touch stops the glide where it is
    EXPECT_FALSE(grid->IsGliding());
    const float held = grid->ScrollOffset();
    for (int i = 0; i < 30; ++i)
        engine.Step();
    EXPECT_NEAR(grid->ScrollOffset(), held, 60.0f); // at most the short drag's own coast
    EXPECT_GT(grid->ScrollOffset(), 1000.0f);

    grid->ScrollTo(1e6f, 0.2f); // clamped
    for (int i = 0; i < 20; ++i)
        engine.Step();
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), grid->MaxScroll());

    // A list hidden mid-glide lands where it was going and stays there when it shows again.
    grid->ScrollTo(500.0f, 1.0f);
    engine.Step();
    grid->GetObject().SetActive(false);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 500.0f);
    EXPECT_FALSE(grid->IsGliding());
    grid->GetObject().SetActive(true);
    for (int i = 0; i < 10; ++i)
        engine.Step();
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 500.0f);
    EXPECT_NE(grid->GetShownItem(15), nullptr);
}

TEST_F(ScrollGridFixture, HidingTheListMidDragStopsIt)
{
    Init(300);
    auto at = [](float y) { return eng::PointerInfo{{}, uitest::Screen({0, y})}; };
    ui.QueuePointer(eng::PointerPhase::Down, at(-100));
    ui.QueuePointer(eng::PointerPhase::Move, at(0));
    engine.Step();
    // The list goes inactive with the pointer still down, and both the next move and the release
    // arrive while it is hidden.
    grid->GetObject().SetActive(false);
    ui.QueuePointer(eng::PointerPhase::Move, at(100));
    ui.QueuePointer(eng::PointerPhase::Up, at(100));
    engine.Step();
    grid->GetObject().SetActive(true);
    // Read only after the list is shown again, so the check is that nothing drifts from here on.
    const float offset = grid->ScrollOffset();
    for (int i = 0; i < 30; ++i)
        engine.Step();
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), offset);
    EXPECT_EQ(grid->Velocity(), 0.0f);
}

TEST_F(ScrollGridFixture, WheelScrollsByStepsWithinTheList)
{
    Init(30);
    ui.QueueWheel(uitest::Screen({0, 0}), {0, -2}); // towards the user: further down the list
    engine.Step();
    // The list has 10 rows and can scroll 590 units.
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 2 * grid->wheelStep);
    ui.QueueWheel(uitest::Screen({0, 0}), {0, 50});
    engine.Step();
    // 50 steps up would pass the top, so the offset is held at 0.
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 0);
    // x = 200 is beyond the right edge at 150.
    ui.QueueWheel(uitest::Screen({200, 0}), {0, -2}); // outside the list
    engine.Step();
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 0);
}

TEST_F(ScrollGridFixture, ShrinkingTheListDropsItemsPastTheEnd)
{
    Init(300);
    grid->MoveToIndex(150);
    // The offset was 5000. Ten items make 4 rows, 390 units high, which fit the viewport of 400,
    // so nothing is left to scroll and the offset has to come back to 0.
    grid->SetItemCount(10);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 0);
    EXPECT_EQ(ShownIndices(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

} // namespace
