#include "engine/scene/SpriteRenderer.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng
{

void SpriteRenderer::Draw(DrawContext& context)
{
    if (!visible || sprite.empty() || color.a <= 0.0f) return;
    const Affine m = GetObject().WorldMatrix();
    const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    auto corner = [&](float x, float y)
    {
        const Vec3 p = m.Apply({flipX ? -x : x, flipY ? -y : y, 0.0f});
        return Vec2{p.x, p.y};
    };
    const Vec2 corners[4] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
    TextureId texture = 0;
    if (context.texture)
    {
        // Raster SVGs at their unscaled screen size, in steps of 8 px: a scale tween must not raster anew each frame.
        const float ppu = space == DrawSpace::World ? context.worldPixelsPerUnit : 1.0f;
        auto px = [&](float v) { return std::max(8, static_cast<int>(std::ceil(v * ppu / 8.0f)) * 8); };
        texture = context.texture(sprite, px(std::fabs(size.x)), px(std::fabs(size.y)));
    }
    DrawCommand& cmd = context.list.AddQuad(texture, space, m.t.z + zOffset, corners, color, uv);
    cmd.tag = tag;
    cmd.hasClip = hasClip;
    cmd.clip = clip;
}

} // namespace eng
