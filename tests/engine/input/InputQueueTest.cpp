/*
 * Checks the queue between event producers and the frame that consumes them. Pushing only stores
 * an event; Take hands out the batch in order, empties the queue and brings the pointer and quit
 * state up to date.
 */
#include <gtest/gtest.h>

#include "engine/input/InputQueue.h"

namespace
{

using eng::AppEventKind;
using eng::InputEvent;
using eng::InputQueue;
using eng::PointerButton;
using eng::PointerEvent;
using eng::PointerPhase;

TEST(InputQueue, HandsOutEventsInArrivalOrderOnce)
{
    InputQueue q;
    q.PushPointer(PointerPhase::Down, {10, 20});
    q.PushKey("Back");
    q.PushApp(AppEventKind::FocusLost);
    q.Push(eng::WheelEvent{{0, 1}, {5, 5}});
    EXPECT_EQ(q.Size(), 4u);

    const std::vector<InputEvent> events = q.Take();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(std::get<PointerEvent>(events[0]).position, (eng::Vec2{10, 20}));
    EXPECT_TRUE(std::get<eng::KeyEvent>(events[1]).IsBack());
    EXPECT_EQ(std::get<eng::AppEvent>(events[2]).kind, AppEventKind::FocusLost);
    EXPECT_EQ(std::get<eng::WheelEvent>(events[3]).delta.y, 1.0f);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(q.Take().empty());
}

// Pointer state changes on Take, not on Push, so it agrees with the events the caller has been
// given.
TEST(InputQueue, PointerStateFollowsTheTakenEventsOnly)
{
    InputQueue q;
    q.PushPointer(PointerPhase::Down, {1, 2});
    EXPECT_FALSE(q.Pointer().isPressed); // not yet dispatched

    std::vector<InputEvent> buffer;
    q.Take(buffer);
    EXPECT_TRUE(q.Pointer().isPressed);
    EXPECT_EQ(q.Pointer().position, (eng::Vec2{1, 2}));

    q.PushPointer(PointerPhase::Move, {3, 4});
    // Only the primary button's Up ends the press, but the position still follows this event, to
    // {5, 6}.
    q.PushPointer(PointerPhase::Up, {5, 6}, PointerButton::Secondary); // another button keeps the finger down
    q.Take(buffer);
    EXPECT_EQ(buffer.size(), 2u); // the buffer is refilled, not appended to
    EXPECT_TRUE(q.Pointer().isPressed);
    EXPECT_EQ(q.Pointer().position, (eng::Vec2{5, 6}));

    q.PushPointer(PointerPhase::Up, {7, 8});
    q.Take(buffer);
    EXPECT_FALSE(q.Pointer().isPressed);
    EXPECT_EQ(q.Pointer().position, (eng::Vec2{7, 8}));
}

TEST(InputQueue, RemembersAQuitOnceTaken)
{
    InputQueue q;
    q.PushApp(AppEventKind::FocusGained);
    q.PushApp(AppEventKind::Quit);
    EXPECT_FALSE(q.HasQuit());
    (void)q.Take();
    // The quit is found behind another event in the batch, and stays set after the next, empty
    // Take.
    EXPECT_TRUE(q.HasQuit());
    (void)q.Take();
    EXPECT_TRUE(q.HasQuit());
}

} // namespace
