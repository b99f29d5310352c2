/*
 * Gathers what an element inherits in a single upward walk that ends at the nearest canvas. Group
 * alphas multiply, group flags are and-ed, and enabled masks narrow one clip rectangle. The
 * rectangle helpers work on x, y as the lower corner plus a size.
 */
#include "engine/ui/UiAncestry.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteMask.h"

namespace eng
{

Rect IntersectRects(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    // Touching edges count as no overlap: {0, 0, 2, 2} and {2, 0, 2, 2} give width 0. A zero-sized
    // result stays empty through further intersections.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectContains(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

UiAncestry ResolveUiAncestry(const Object& o)
{
    UiAncestry a;
    auto clipTo = [&a](const Rect& r)
    {
        // The first mask replaces the default rectangle, which would otherwise clip everything
        // away.
        a.clip = a.hasClip ? IntersectRects(a.clip, r) : r;
        a.hasClip = true;
    };
    for (const Object* p = &o; p; p = p->Parent())
    {
        for (const auto& c : p->Components())
        {
            const Component* comp = c.get();
            if (const auto* g = dynamic_cast<const CanvasGroup*>(comp))
            {
                a.alpha *= g->alpha;
                a.interactable = a.interactable && g->interactable;
                a.blocksRaycasts = a.blocksRaycasts && g->blocksRaycasts;
            }
            else if (p != &o)
            {
                if (const auto* m = dynamic_cast<const RectMask*>(comp); m && m->enabled) clipTo(m->CanvasRect());
                if (const auto* s = dynamic_cast<const SpriteMask*>(comp); s && s->enabled) clipTo(s->SpaceRect());
            }
            if (auto* canvas = dynamic_cast<const Canvas*>(comp))
                a.canvas = const_cast<Canvas*>(canvas); // the tree is the caller's; only the lookup is const
        }
        // Tested after the component loop, so a group listed behind the canvas on the same object
        // still counts.
        if (a.canvas) return a;
    }
    return a;
}

} // namespace eng
