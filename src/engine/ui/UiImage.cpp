/*
 * Draws a sprite as one quad or as a nine-cell mesh. DrawGraphic picks the path: sliced images go
 * to DrawSliced, the others are fitted, cut to the fill amount and emitted. Both paths get their
 * texture through TextureFor and may need NativeSize, and each of these remembers its last answer
 * by sprite name.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/IRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"

namespace eng
{

Vec2 UiImage::NativeSize() const
{
    if (sprite.empty()) return {};
    if (m_hasNative && m_nativeFor == sprite) return m_native;
    const Canvas* canvas = Canvas::Of(GetObject());
    // Returns without caching, so the size is asked for again once the canvas has a renderer.
    if (!canvas || !canvas->context || !canvas->context->renderer) return {};
    IRenderer& r = *canvas->context->renderer;
    const TextureId id = r.LoadTexture(sprite, 0, 0);
    // A sprite that fails to load is remembered as {0, 0} and not requested again until the name
    // changes.
    m_native = id ? r.TextureSize(id) : Vec2{};
    m_nativeFor = sprite;
    m_hasNative = true;
    return m_native;
}

bool UiImage::SetNativeSize()
{
    const Vec2 size = NativeSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    RectTransform::Ensure(GetObject()).SetSize(size);
    return true;
}

TextureId UiImage::TextureFor(const DrawArgs& args, int pixelWidth, int pixelHeight)
{
    if (sprite.empty() || !args.context.texture) return 0;
    // The pixel size is part of the key, so a new size asks for a new texture.
    if (pixelWidth != m_cachedW || pixelHeight != m_cachedH || sprite != m_cachedSprite)
    {
        m_cachedSprite = sprite;
        m_cachedW = pixelWidth;
        m_cachedH = pixelHeight;
        m_cachedTexture = args.context.texture(sprite, pixelWidth, pixelHeight);
    }
    return m_cachedTexture;
}

void UiImage::DrawGraphic(const DrawArgs& args)
{
    Rect r = args.rect;
    if (r.w == 0.0f || r.h == 0.0f) return;
    if (type == ImageType::Sliced && !sprite.empty())
    {
        DrawSliced(args);
        return;
    }
    if (preserveAspect && !sprite.empty())
    {
        const Vec2 native = NativeSize();
        if (native.x > 0.0f && native.y > 0.0f)
        {
            // The smaller ratio fits both sides: a 100 x 50 sprite in an 80 x 80 rectangle gets s
            // = 0.8, becomes 80 x 40 and is centred 20 units up.
            const float s = std::min(r.w / native.x, r.h / native.y);
            const float w = native.x * s, h = native.y * s;
            r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
        }
    }
    // Raster SVGs at the drawn size in steps of 8 px, so a scale tween does not raster anew each frame.
    const float ppu = args.canvas.ScaleFactor() * args.context.pixelScale;
    // 100 units at ppu 1.5 are 150 px, rounded up to 152; the result is never below 8.
    auto px = [ppu](float v) { return std::max(8, static_cast<int>(std::ceil(std::fabs(v) * ppu / 8.0f)) * 8); };
    const TextureId tex = TextureFor(args, px(r.w), px(r.h));
    Rect part = uv;
    if (type == ImageType::Filled)
    {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        const bool fromEnd = fillOrigin == FillOrigin::End;
        // The rectangle and its uv span are cut by the same fraction, so the sprite is revealed,
        // not squashed. At 0.25 from the end, a width of 200 moves x by 150 and keeps 50, with u
        // from 0.75 to 1.
        if (fillMethod == FillMethod::Horizontal)
        {
            const float w = r.w * f;
            if (fromEnd) r.x += r.w - w;
            r.w = w;
            const float uw = part.w * f;
            if (fromEnd) part.x += part.w - uw;
            part.w = uw;
        }
        else
        {
            const float h = r.h * f;
            if (fromEnd) r.y += r.h - h;
            r.h = h;
            // Texture rows run downwards: the bottom of the rectangle is the end of the uv span.
            const float uh = part.h * f;
            if (!fromEnd) part.y += part.h - uh;
            part.h = uh;
        }
    }
    EmitQuad(args, tex, r, part, args.color);
}

void UiImage::DrawSliced(const DrawArgs& args)
{
    const Rect r = args.rect;
    // Passes the same 0, 0 as NativeSize, so resizing the panel does not change the texture
    // request.
    const TextureId tex = TextureFor(args, 0, 0);
    Vec2 native = NativeSize();
    if (native.x <= 0.0f || native.y <= 0.0f) native = {r.w, r.h}; // unknown size: borders in canvas units
    // Borders larger than the rectangle shrink together, as a rounded panel would when squeezed.
    float l = border.left, rt = border.right, b = border.bottom, t = border.top;
    // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20. The uv columns below
    // still use the full borders, so corners are squeezed, not cropped.
    if (l + rt > std::fabs(r.w) && l + rt > 0.0f)
    {
        const float k = std::fabs(r.w) / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > std::fabs(r.h) && b + t > 0.0f)
    {
        const float k = std::fabs(r.h) / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
    const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
    const float us[4] = {uv.x, uv.x + uv.w * (border.left / native.x), uv.x + uv.w * (1.0f - border.right / native.x),
                         uv.x + uv.w};
    // v runs down the texture: the rectangle's bottom row samples the texture's last rows.
    const float vs[4] = {uv.y + uv.h, uv.y + uv.h * (1.0f - border.bottom / native.y),
                         uv.y + uv.h * (border.top / native.y), uv.y};
    // A 4 x 4 grid, row by row from the bottom: vertex j * 4 + i lies at column i, row j.
    Vertex v[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            v[j * 4 + i] = {{xs[i], ys[j]}, args.color, {us[i], vs[j]}};
    // Nine cells of two triangles need 54 indices; without the centre n ends at 48, and only that
    // many are passed on.
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
        {
            if (!fillCenter && i == 1 && j == 1) continue;
            const int a = j * 4 + i;
            // From corner a, +1 is the next column and +4 the next row, so both triangles share
            // the diagonal a to a + 5.
            const int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            for (int k = 0; k < 6; ++k)
                idx[n++] = quad[k];
        }
    EmitMesh(args, tex, v, std::span<const int>(idx, static_cast<std::size_t>(n)));
}

} // namespace eng
