#pragma once
#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"

namespace eng
{

// Orthographic 2D camera onto a viewport of logical screen pixels (y down, origin top-left). Its own space has
// y up. The world camera looks at `centre` and shows `halfHeight` units above and below it; the UI camera is
// the same kind with the canvas centre at (0, 0) and half the canvas height.
class Camera2D
{
public:
    Camera2D() = default;
    Camera2D(Vec2 centre, float halfHeight, Vec2 viewportSize = {kLogicalWidth, kLogicalHeight})
        : m_centre(centre), m_halfHeight(halfHeight), m_viewport(viewportSize)
    {
    }
    // A UI camera for a canvas of the given size in canvas units, centred on (0, 0).
    [[nodiscard]] static Camera2D ForCanvas(Vec2 canvasSize, Vec2 viewportSize = {kLogicalWidth, kLogicalHeight});

    [[nodiscard]] Vec2 Centre() const { return m_centre; }
    void SetCentre(Vec2 centre) { m_centre = centre; }
    [[nodiscard]] float HalfHeight() const { return m_halfHeight; }
    void SetHalfHeight(float halfHeight) { m_halfHeight = halfHeight; }
    [[nodiscard]] float HalfWidth() const; // follows the viewport's aspect
    [[nodiscard]] Vec2 ViewportSize() const { return m_viewport; }
    [[nodiscard]] float PixelsPerUnit() const; // 0 when the half-height is not positive
    [[nodiscard]] Rect VisibleRect() const;    // in the camera's space: x, y = bottom-left corner

    [[nodiscard]] Vec2 ToScreen(Vec2 p) const;        // camera space -> logical screen pixels
    [[nodiscard]] Vec2 FromScreen(Vec2 screen) const; // logical screen pixels -> camera space
    // A point of a letterboxed window (window pixels, y down) in the camera's space.
    [[nodiscard]] Vec2 FromWindow(Vec2 window, const Letterbox& box) const;
    // A point of one camera's space in another's, through the shared screen (world <-> UI).
    [[nodiscard]] static Vec2 Convert(Vec2 p, const Camera2D& from, const Camera2D& to);

private:
    Vec2 m_centre;
    float m_halfHeight = kLogicalHeight * 0.5f;
    Vec2 m_viewport{kLogicalWidth, kLogicalHeight};
};

} // namespace eng
