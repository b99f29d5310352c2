/*
 * Works out a mask's clip rectangle as the bounds of its four corners in the canvas's space, and
 * keeps the result under the scene's draw key.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace eng
{

Rect RectMask::CanvasRect() const
{
    const std::uint64_t key = GetScene().DrawKey();
    if (m_canvasRect.Holds(key)) return m_canvasRect.value;
    const RectTransform* rt = GetObject().Get<RectTransform>();
    if (!rt) return {};
    Vec3 c[4];
    rt->GetCanvasCorners(c);
    // A 10 by 10 mask turned by 45 degrees gives a box about 14.1 wide and high.
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    const Rect r{x0, y0, x1 - x0, y1 - y0};
    if (key != 0) m_canvasRect.Keep(key, r);
    return r;
}

} // namespace eng
