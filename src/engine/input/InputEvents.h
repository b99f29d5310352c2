#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace eng
{

enum class PointerPhase : std::uint8_t
{
    Down,
    Move,
    Up,
};

enum class PointerButton : std::uint8_t
{
    Primary,   // the finger (left mouse button); moves carry it too
    Secondary, // right button (editor)
    Middle,
};

// The mouse as a finger, in logical screen pixels (540 x 960, y down; may lie outside in a letterbox bar).
struct PointerEvent
{
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;
    PointerButton button = PointerButton::Primary;
};

enum class KeyPhase : std::uint8_t
{
    Down,
    Up,
};

// A key by name: "Back" for Escape (the device back key), otherwise the key's own name ("A", "Space", "Delete").
struct KeyEvent
{
    std::string name;
    KeyPhase phase = KeyPhase::Down;
    [[nodiscard]] bool IsBack() const { return name == "Back"; }
};

enum class AppEventKind : std::uint8_t
{
    FocusLost,   // the window lost the keyboard focus (or the application goes to the background)
    FocusGained, // it has the focus again (or the application is back)
    Quit,
    Minimized, // the window was minimised
    Restored,  // it is shown again
};

struct AppEvent
{
    AppEventKind kind = AppEventKind::Quit;
};

// Mouse wheel (editor zoom and scrolling): positive y is away from the user, at the pointer's position.
struct WheelEvent
{
    Vec2 delta;
    Vec2 position;
};

using InputEvent = std::variant<PointerEvent, KeyEvent, AppEvent, WheelEvent>;

} // namespace eng
