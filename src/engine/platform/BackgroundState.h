#pragma once
#include <optional>

#include "engine/input/InputEvents.h"

namespace eng
{

// Whether the application is in the background: its window minimised or without the focus. Fed the window's
// application events, it answers only a real change, so losing the focus and being minimised go to the
// background once, and coming back needs both the focus and the window shown again.
class BackgroundState
{
public:
    // The new state (true: in the background) when the event changed it; none otherwise.
    [[nodiscard]] std::optional<bool> Apply(AppEventKind event);
    [[nodiscard]] bool InBackground() const { return !m_focused || m_minimized; }

private:
    bool m_focused = true; // a window starts in the foreground
    bool m_minimized = false;
};

} // namespace eng
