#pragma once
#include "engine/core/Math.h"

namespace eng
{

// A pointer event as UI elements see it. Screen positions are logical screen pixels, y down.
struct UiPointerEvent
{
    Vec2 screen;      // where the pointer is now
    Vec2 pressScreen; // where the current press began
    Vec2 delta;       // screen movement since the previous pointer event
    Vec2 scroll;      // wheel: positive y is away from the user
};

// Implemented by components that take UI pointer events. Each kind of event goes to the nearest object, from the
// element under the pointer upwards, that has a component wanting that kind; every such component on it gets it.
class UiPointerHandler
{
public:
    virtual ~UiPointerHandler() = default;

    [[nodiscard]] virtual bool WantsHover() const { return false; }  // enter and exit
    [[nodiscard]] virtual bool WantsPress() const { return false; }  // down, up and click
    [[nodiscard]] virtual bool WantsDrag() const { return false; }   // begin, drag and end
    [[nodiscard]] virtual bool WantsScroll() const { return false; } // wheel

    virtual void OnUiPointerEnter(const UiPointerEvent&) {}
    virtual void OnUiPointerExit(const UiPointerEvent&) {}
    virtual void OnUiPointerDown(const UiPointerEvent&) {}
    virtual void OnUiPointerUp(const UiPointerEvent&) {}
    virtual void OnUiPointerClick(const UiPointerEvent&) {} // up over the element the press began on
    virtual void OnUiBeginDrag(const UiPointerEvent&) {}
    virtual void OnUiDrag(const UiPointerEvent&) {}
    virtual void OnUiEndDrag(const UiPointerEvent&) {}
    virtual void OnUiScroll(const UiPointerEvent&) {}
};

} // namespace eng
