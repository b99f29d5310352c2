/*
 * Checks how SDL events turn into the engine's input events. Most tests build a bare SDL_Event,
 * pass it through TranslateSdlEvent into a fresh queue and look at the one event that comes out.
 * The last test opens a real window and sends clicks through SDL's own event queue, because the
 * conversion to logical pixels happens there and not in the translation.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/InputQueue.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace
{

using eng::InputEvent;
using eng::InputQueue;

// Fills the button member of the event union, so it fits button presses and releases only; motion
// and wheel events use other members and are built by hand. The which value tells a real mouse
// from the copies SDL makes of touches.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// SDL sends window changes under one event type; the kind of change sits in a second field.
SDL_Event Window(Uint8 windowEvent)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    return e;
}

// Two results are checked apart: whether the translator claims the event, and whether it queued
// anything. A claimed event may still produce nothing, which gives nullopt. One SDL event never
// yields more than one input event here.
std::optional<InputEvent> TranslateOne(const SDL_Event& e, bool expectOurs = true)
{
    InputQueue q;
    EXPECT_EQ(eng::TranslateSdlEvent(e, q), expectOurs);
    std::vector<InputEvent> out = q.Take();
    EXPECT_LE(out.size(), 1u);
    if (out.empty()) return std::nullopt;
    return out.front();
}

TEST(SdlInput, MouseButtonsBecomePointerEvents)
{
    struct Case
    {
        SDL_Event event;
        eng::PointerPhase phase;
        eng::PointerButton button;
        eng::Vec2 at;
    };
    const Case cases[] = {
        {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
         eng::PointerPhase::Down,
         eng::PointerButton::Primary,
         {10, 20}},
        {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21),
         eng::PointerPhase::Up,
         eng::PointerButton::Primary,
         {11, 21}},
        {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2),
         eng::PointerPhase::Up,
         eng::PointerButton::Secondary,
         {1, 2}},
        {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4),
         eng::PointerPhase::Down,
         eng::PointerButton::Middle,
         {3, 4}},
    };
    for (const Case& c : cases)
    {
        const auto e = TranslateOne(c.event);
        ASSERT_TRUE(e.has_value());
        const auto& p = std::get<eng::PointerEvent>(*e);
        EXPECT_EQ(p.phase, c.phase);
        EXPECT_EQ(p.button, c.button);
        EXPECT_EQ(p.position, c.at);
    }

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = 8;
    const auto moved = TranslateOne(motion);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(std::get<eng::PointerEvent>(*moved).phase, eng::PointerPhase::Move);
    EXPECT_EQ(std::get<eng::PointerEvent>(*moved).position, (eng::Vec2{7, 8}));

    // Touch screens also send mouse copies of each touch; the mouse alone is the finger here.
    EXPECT_FALSE(TranslateOne(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), false));
    // The extra side button has no counterpart in PointerButton, so it is left unclaimed.
    EXPECT_FALSE(TranslateOne(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), false));
}

TEST(SdlInput, EscapeIsTheBackKeyAndRepeatsAreDropped)
{
    const auto back = TranslateOne(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(std::get<eng::KeyEvent>(*back).IsBack());
    EXPECT_EQ(std::get<eng::KeyEvent>(*back).phase, eng::KeyPhase::Down);

    const auto a = TranslateOne(Key(SDL_KEYUP, SDLK_a));
    ASSERT_TRUE(a.has_value());
    // The name is upper case although the key code is that of a lower-case a.
    EXPECT_EQ(std::get<eng::KeyEvent>(*a).name, "A");
    EXPECT_EQ(std::get<eng::KeyEvent>(*a).phase, eng::KeyPhase::Up);
    EXPECT_EQ(std::get<eng::KeyEvent>(*TranslateOne(Key(SDL_KEYDOWN, SDLK_SPACE))).name, "Space");

    // A repeat is claimed, as expectOurs stays true, yet queues nothing, so holding Escape counts
    // as one press.
    EXPECT_FALSE(TranslateOne(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1)).has_value());
}

TEST(SdlInput, WindowAndApplicationEventsBecomeAppEvents)
{
    struct Case
    {
        SDL_Event event;
        eng::AppEventKind kind;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    // Going to the background is reported as FocusLost, so a handler for lost focus covers both
    // cases.
    const Case cases[] = {
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), eng::AppEventKind::FocusLost},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), eng::AppEventKind::FocusGained},
        {Window(SDL_WINDOWEVENT_MINIMIZED), eng::AppEventKind::Minimized},
        {Window(SDL_WINDOWEVENT_RESTORED), eng::AppEventKind::Restored},
        {quit, eng::AppEventKind::Quit},
        {background, eng::AppEventKind::FocusLost},
    };
    for (const Case& c : cases)
    {
        const auto e = TranslateOne(c.event);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(std::get<eng::AppEvent>(*e).kind, c.kind);
    }
    EXPECT_FALSE(TranslateOne(Window(SDL_WINDOWEVENT_MOVED), false).has_value());
    SDL_Event joystick{};
    joystick.type = SDL_JOYAXISMOTION;
    EXPECT_FALSE(TranslateOne(joystick, false).has_value());
}

TEST(SdlInput, WheelFollowsTheUsersScrollDirection)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Only the precise value is set and the whole-number y stays 0, so a translation that read y
    // would give 0 here.
    e.wheel.preciseY = 1.5f;
    e.wheel.mouseX = 4;
    e.wheel.mouseY = 9;
    // Flipped means SDL reports the delta with its sign reversed, so 1.5 has to come out as -1.5.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    const auto w = TranslateOne(e);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(std::get<eng::WheelEvent>(*w).delta.y, -1.5f);
    EXPECT_EQ(std::get<eng::WheelEvent>(*w).position, (eng::Vec2{4, 9}));
}

// The real window path: SDL's renderer rescales mouse events for the letterboxed logical screen.
TEST(SdlInput, MouseInAWideWindowArrivesInLogicalPixels)
{
    auto renderer = eng::SdlRenderer::Create({.headless = false, .forceSoftware = true});
    ASSERT_NE(renderer, nullptr);
    SDL_Window* window = renderer->NativeWindow();
    SDL_SetWindowSize(window, 1080, 960);
    InputQueue q;
    eng::PollSdlEvents(q); // the resize reaches the renderer through the event queue
    (void)q.Take();
    // The clicks below depend on this size. If the resize had not arrived, they would be scaled
    // for the old window.
    ASSERT_EQ(renderer->CurrentLetterbox().windowSize, (eng::Vec2{1080, 960}));

    // The picture is drawn at scale 1 with a bar of 270 pixels on its left. Window x 540 therefore
    // becomes 540 - 270 = 270, and x 270 is the picture's left edge, 0.
    for (const auto& [x, y] : {std::pair{540, 480}, std::pair{270, 0}})
    {
        SDL_Event e = Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        // SDL rescales a mouse event only if it names the renderer's window; without the id the
        // raw window position would come through.
        e.button.windowID = SDL_GetWindowID(window);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    eng::PollSdlEvents(q);
    std::vector<InputEvent> events = q.Take();
    std::vector<eng::Vec2> downs;
    // A real window can add events of its own to the queue, so only pointer presses are picked
    // out.
    for (const InputEvent& e : events)
        if (const auto* p = std::get_if<eng::PointerEvent>(&e); p != nullptr && p->phase == eng::PointerPhase::Down)
            downs.push_back(p->position);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0], (eng::Vec2{270, 480}));
    EXPECT_EQ(downs[1], (eng::Vec2{0, 0}));
    // The renderer's own mapping agrees for positions SDL leaves unscaled.
    EXPECT_EQ(renderer->CurrentLetterbox().WindowToLogical({540, 480}), (eng::Vec2{270, 480}));
}

} // namespace
