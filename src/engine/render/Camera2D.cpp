/*
 * Maps points between a camera's y-up space and y-down viewport pixels with one scale for both
 * axes, taken from the viewport height and the half-height. ToScreen and FromScreen undo each
 * other while that scale is positive.
 */
#include "engine/render/Camera2D.h"

namespace eng
{

Camera2D Camera2D::ForCanvas(Vec2 canvasSize, Vec2 viewportSize)
{
    return Camera2D({0.0f, 0.0f}, canvasSize.y * 0.5f, viewportSize);
}

float Camera2D::HalfWidth() const { return m_viewport.y > 0.0f ? m_halfHeight * m_viewport.x / m_viewport.y : 0.0f; }

float Camera2D::PixelsPerUnit() const { return m_halfHeight > 0.0f ? m_viewport.y / (2.0f * m_halfHeight) : 0.0f; }

Rect Camera2D::VisibleRect() const
{
    const float hw = HalfWidth();
    return {m_centre.x - hw, m_centre.y - m_halfHeight, 2.0f * hw, 2.0f * m_halfHeight};
}

Vec2 Camera2D::ToScreen(Vec2 p) const
{
    const float ppu = PixelsPerUnit();
    // Subtracting flips the y axis: with a 960-high viewport and half-height 480, a point 100
    // above the centre lands at y 380.
    return {(p.x - m_centre.x) * ppu + m_viewport.x * 0.5f, m_viewport.y * 0.5f - (p.y - m_centre.y) * ppu};
}

Vec2 Camera2D::FromScreen(Vec2 screen) const
{
    const float ppu = PixelsPerUnit();
    if (ppu <= 0.0f) return m_centre; // a degenerate camera sees only its centre
    return {m_centre.x + (screen.x - m_viewport.x * 0.5f) / ppu, m_centre.y + (m_viewport.y * 0.5f - screen.y) / ppu};
}

// The box's logical size must equal this camera's viewport size, or the two steps disagree about
// the pixels.
Vec2 Camera2D::FromWindow(Vec2 window, const Letterbox& box) const { return FromScreen(box.WindowToLogical(window)); }

Vec2 Camera2D::Convert(Vec2 p, const Camera2D& from, const Camera2D& to) { return to.FromScreen(from.ToScreen(p)); }

} // namespace eng
