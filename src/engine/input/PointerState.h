#pragma once
#include "engine/input/InputEvents.h"

namespace eng
{

// Where the finger is and whether it is down, after the events applied so far.
struct PointerState
{
    bool isPressed = false;
    Vec2 position; // logical screen pixels

    void Apply(const PointerEvent& e)
    {
        position = e.position;
        if (e.button != PointerButton::Primary) return;
        if (e.phase == PointerPhase::Down) isPressed = true;
        if (e.phase == PointerPhase::Up) isPressed = false;
    }
};

} // namespace eng
