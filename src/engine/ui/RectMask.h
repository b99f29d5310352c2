#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/DrawMemo.h"

namespace eng
{

// Clips every UI element below it (not its own) to its rectangle, for drawing and for the pointer. The renderer
// clips with an axis-aligned rectangle, so a rotated mask clips to its bounds.
class RectMask final : public ComponentT<RectMask>
{
public:
    bool enabled = true;
    [[nodiscard]] Rect CanvasRect() const; // in the canvas's space; empty without a RectTransform

private:
    mutable DrawMemo<Rect> m_canvasRect; // during a draw: every element below asks for it
};

} // namespace eng
