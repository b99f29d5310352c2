#include "engine/input/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/input/InputQueue.h"

namespace eng
{

namespace
{

bool ButtonOf(Uint8 sdlButton, PointerButton& out)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        out = PointerButton::Primary;
        return true;
    case SDL_BUTTON_RIGHT:
        out = PointerButton::Secondary;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = PointerButton::Middle;
        return true;
    default:
        return false;
    }
}

Vec2 At(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

} // namespace

bool TranslateSdlEvent(const SDL_Event& e, InputQueue& queue)
{
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        PointerButton b{};
        // SDL also reports touches as mouse events under this id; they are refused here and for
        // motion, so only a real mouse moves the pointer. Buttons beyond the three known ones are
        // refused too.
        if (e.button.which == SDL_TOUCH_MOUSEID || !ButtonOf(e.button.button, b)) return false;
        queue.PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                          At(e.button.x, e.button.y), b);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        queue.PushPointer(PointerPhase::Move, At(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEWHEEL:
    {
        float dx = e.wheel.preciseX;
        float dy = e.wheel.preciseY;
        // A flipped wheel (natural scrolling) reports opposite signs; negating both axes keeps
        // positive y away from the user, so a flipped -1 becomes 1.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        {
            dx = -dx;
            dy = -dy;
        }
        queue.Push(WheelEvent{{dx, dy}, At(e.wheel.mouseX, e.wheel.mouseY)});
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // A repeat counts as handled although nothing is queued, so the caller does not pass it
        // on.
        if (e.key.repeat != 0) return true; // held keys must not repeat the back action
        const SDL_Keycode sym = e.key.keysym.sym;
        std::string name = sym == SDLK_ESCAPE ? "Back" : SDL_GetKeyName(sym);
        // SDL returns an empty string for a key without a name, and such a key could not be
        // matched by name.
        if (name.empty()) return false;
        queue.PushKey(std::move(name), e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up);
        return true;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event)
        {
        // Closing the only window also sends SDL_QUIT: one event for it.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            queue.PushApp(AppEventKind::FocusLost);
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            queue.PushApp(AppEventKind::FocusGained);
            return true;
        // Not every window manager moves the focus when a window is minimised or restored: both are told.
        case SDL_WINDOWEVENT_MINIMIZED:
            queue.PushApp(AppEventKind::Minimized);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            queue.PushApp(AppEventKind::Restored);
            return true;
        default:
            return false;
        }
    // Mobile systems report going to the background through these application events; they map to
    // the same focus kinds as the window events.
    case SDL_APP_WILLENTERBACKGROUND:
        queue.PushApp(AppEventKind::FocusLost);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        queue.PushApp(AppEventKind::FocusGained);
        return true;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        queue.PushApp(AppEventKind::Quit);
        return true;
    default:
        return false;
    }
}

void PollSdlEvents(InputQueue& queue, bool pump)
{
    // Pump once, then take what is queued. SDL_PollEvent stops at a marker its own pump leaves in the queue, and a
    // wait for events in between can leave that marker in front of new events: those would come a frame late.
    if (pump) SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        TranslateSdlEvent(e, queue);
}

} // namespace eng
