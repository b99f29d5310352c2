/*
 * Turns a named sprite into one textured quad in the draw list, placed by its object's world
 * matrix. Draw asks the context for a texture only when the name or the rounded pixel size differs
 * from its last request, and keeps the answer in between. Prefetch sends the same kind of request
 * without drawing, with the size taken from the same rule.
 */
#include "engine/scene/SpriteRenderer.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng
{

std::pair<int, int> SpriteRenderer::TexturePixels(const DrawContext& context) const
{
    // Raster SVGs at their unscaled size in output pixels, in steps of 8 px: a scale tween must not raster anew
    // each frame.
    const float ppu = (space == DrawSpace::World ? context.worldPixelsPerUnit : 1.0f) * context.pixelScale;
    // At 100 pixels per unit and a pixel scale of 1, a length of 1.0 is 12.5 steps, rounded up to
    // 13, so 104 px. The minimum of 8 also keeps a zero size from asking for 0, which means the
    // file's own size.
    auto px = [&](float v) { return std::max(8, static_cast<int>(std::ceil(v * ppu / 8.0f)) * 8); };
    return {px(std::fabs(size.x)), px(std::fabs(size.y))};
}

TextureId SpriteRenderer::Prefetch(DrawContext& context, std::string_view name) const
{
    if (!context.texture || name.empty()) return 0;
    const auto [w, h] = TexturePixels(context);
    return context.texture(name, w, h);
}

void SpriteRenderer::Draw(DrawContext& context)
{
    if (!visible || sprite.empty() || color.a <= 0.0f) return;
    const Affine m = GetObject().WorldMatrix();
    const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    auto corner = [&](float x, float y)
    {
        // A flip mirrors about the object's origin, not the quad's centre: with pivot 0 and size
        // 1, the span 0..1 becomes -1..0.
        const Vec3 p = m.Apply({flipX ? -x : x, flipY ? -y : y, 0.0f});
        return Vec2{p.x, p.y};
    };
    const Vec2 corners[4] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
    TextureId texture = 0;
    if (context.texture)
    {
        const auto [w, h] = TexturePixels(context);
        // An answer of 0 is kept too, so a missing sprite is not asked for again until its name or
        // size changes.
        if (w != m_resolvedW || h != m_resolvedH || sprite != m_resolvedSprite)
        {
            m_resolved = context.texture(sprite, w, h);
            m_resolvedSprite = sprite;
            m_resolvedW = w;
            m_resolvedH = h;
        }
        texture = m_resolved;
    }
    DrawCommand& cmd = context.list.AddQuad(texture, space, m.t.z + zOffset, corners, color, uv);
    cmd.tag = tag;
    cmd.hasClip = hasClip;
    cmd.clip = clip;
}

} // namespace eng
