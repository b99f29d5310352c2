#include "engine/scene/WorldMask.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng
{

DrawMask WorldMask::SpaceMask() const
{
    const Affine m = GetObject().WorldMatrix();
    const Vec3 c[4] = {m.Apply({0.0f, 0.0f, -depth}), m.Apply({size.x, 0.0f, -depth}),
                       m.Apply({size.x, size.y, -depth}), m.Apply({0.0f, size.y, -depth})};
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // A tilted quad has several depths; the nearest decides, as it would for the part in front.
    const float z = std::min({c[0].z, c[1].z, c[2].z, c[3].z});
    return {space, {x0, y0, x1 - x0, y1 - y0}, z};
}

void WorldMask::Draw(DrawContext& context)
{
    if (!enabled || size.x == 0.0f || size.y == 0.0f) return;
    context.list.AddMask(SpaceMask());
}

} // namespace eng
