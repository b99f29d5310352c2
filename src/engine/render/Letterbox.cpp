/*
 * Converts between window pixels and logical pixels through one uniform scale, worked out afresh
 * from the two sizes on each call.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace eng
{

float Letterbox::Scale() const
{
    if (logicalSize.x <= 0.0f || logicalSize.y <= 0.0f || windowSize.x <= 0.0f || windowSize.y <= 0.0f) return 0.0f;
    // The smaller ratio makes both sides fit: 540 x 960 in a 1080 x 1080 window gives min(2,
    // 1.125), a picture 607.5 wide with bars of 236.25.
    return std::min(windowSize.x / logicalSize.x, windowSize.y / logicalSize.y);
}

Rect Letterbox::Viewport() const
{
    const float s = Scale();
    const float w = logicalSize.x * s;
    const float h = logicalSize.y * s;
    return {(windowSize.x - w) * 0.5f, (windowSize.y - h) * 0.5f, w, h};
}

Vec2 Letterbox::WindowToLogical(Vec2 window) const
{
    const float s = Scale();
    if (s <= 0.0f) return {}; // a minimised window maps everything to the corner rather than dividing by 0
    const Rect v = Viewport();
    return {(window.x - v.x) / s, (window.y - v.y) / s};
}

Vec2 Letterbox::LogicalToWindow(Vec2 logical) const
{
    const float s = Scale();
    const Rect v = Viewport();
    return {v.x + logical.x * s, v.y + logical.y * s};
}

bool Letterbox::IsInside(Vec2 window) const
{
    const Rect v = Viewport();
    // Right and bottom edges are excluded, so neighbouring areas never both claim a point.
    return v.w > 0.0f && window.x >= v.x && window.x < v.x + v.w && window.y >= v.y && window.y < v.y + v.h;
}

} // namespace eng
