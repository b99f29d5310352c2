#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng
{

// A hole in the HoleOverlay above it: the overlay is not drawn there and lets the pointer through. The hole is a
// rectangle of `size` whose `pivot` sits at the object's origin ({0, 0}: the lower-left corner is at the origin).
class OverlayHole final : public ComponentT<OverlayHole>
{
public:
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.0f, 0.0f};

    [[nodiscard]] Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

} // namespace eng
