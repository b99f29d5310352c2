#pragma once
#include "engine/core/Math.h"

namespace eng
{

inline constexpr float kLogicalWidth = 540.0f; // the portrait screen every layout is made for
inline constexpr float kLogicalHeight = 960.0f;

// How the logical screen sits inside a window of another size: scaled uniformly to fit, centred, bars on the
// two other sides.
struct Letterbox
{
    Vec2 logicalSize{kLogicalWidth, kLogicalHeight};
    Vec2 windowSize{kLogicalWidth, kLogicalHeight}; // window pixels

    [[nodiscard]] float Scale() const;                     // window pixels per logical pixel; 0 for an empty window
    [[nodiscard]] Rect Viewport() const;                   // the logical screen's area, in window pixels
    [[nodiscard]] Vec2 WindowToLogical(Vec2 window) const; // may lie outside the logical screen (in a bar)
    [[nodiscard]] Vec2 LogicalToWindow(Vec2 logical) const;
    [[nodiscard]] bool IsInside(Vec2 window) const; // false over a bar
};

} // namespace eng
