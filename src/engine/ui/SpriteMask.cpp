/*
 * Computes one bounding rectangle per late update and writes it into the SpriteRenderers below the
 * mask's object. The walk is recursive and runs again on deactivation to lift the clip. UI
 * elements take the same rectangle through ResolveUiAncestry instead.
 */
#include "engine/ui/SpriteMask.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace eng
{

Rect SpriteMask::SpaceRect() const
{
    // Size {2, 1} with pivot {0.5, 0.5} gives {-1, -0.5, 2, 1}. All four corners are transformed
    // because rotation can make any of them the extreme.
    Rect local{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (const RectTransform* rt = GetObject().Get<RectTransform>()) local = rt->GetRect();
    const Affine m = GetObject().WorldMatrix();
    const Vec3 c[4] = {m.Apply({local.x, local.y, 0.0f}), m.Apply({local.x + local.w, local.y, 0.0f}),
                       m.Apply({local.x + local.w, local.y + local.h, 0.0f}),
                       m.Apply({local.x, local.y + local.h, 0.0f})};
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteMask::ClipBelow(Object& o, bool clip, const Rect& r)
{
    for (Object* child : o.Children())
    {
        // A destroyed child is passed over with its whole subtree.
        if (child->Destroyed()) continue;
        for (const auto& c : child->Components())
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
            {
                s->hasClip = clip;
                s->clip = r;
            }
        ClipBelow(*child, clip, r);
    }
}

void SpriteMask::LateUpdate(const FrameTime&) { ClipBelow(GetObject(), enabled, SpaceRect()); }

void SpriteMask::OnDeactivated() { ClipBelow(GetObject(), false, {}); }

} // namespace eng
