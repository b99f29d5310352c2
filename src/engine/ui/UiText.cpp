/*
 * Turns a label's string and style into a texture and draws it, redoing the work only when an
 * input has changed. Each draw calls Rebuild, which converts sizes to output pixels, compares them
 * with the values stored in m_cache, and on a difference takes a texture from the shared label
 * cache or rasterises one. BuildQuads then cuts the image into character quads. The setters change
 * only inputs, so the layout, quads and link hits describe the last rebuild. Image coordinates are
 * pixels with y down, local ones canvas units with y up.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/scene/Object.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAncestry.h"
#include "engine/ui/UiContext.h"

namespace eng
{

namespace
{

constexpr std::string_view kTag = "ui";

bool SameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Rounds halves away from zero: 21 units at 1.5 pixels per unit are 31.5, so 32.
int ToPixels(float units, float ppu) { return static_cast<int>(std::lround(units * ppu)); }

} // namespace

// m_cache is left out on purpose: the copy starts unbuilt and is laid out at its first draw.
UiText::UiText(const UiText& other)
    : ComponentT<UiText, Graphic>(other), UiPointerHandler(other), style(other.style),
      useGlyphQuads(other.useGlyphQuads), labels(other.labels), m_text(other.m_text)
{
}

UiText::~UiText() { Release(); }

void UiText::Release()
{
    if (m_cache.shared)
        m_cache.shared.reset(); // the entry gives the texture back when no label and no cache holds it
    else if (m_cache.texture != 0 && m_cache.renderer)
        m_cache.renderer->ReleaseTexture(m_cache.texture);
    m_cache.texture = 0;
}

void UiText::SetText(std::string_view text)
{
    if (m_text != text) m_text.assign(text);
}

void UiText::SetFormattedList(std::string_view pattern, std::span<const FormatArg> args)
{
    // With arguments present, a pattern without a brace is always read as a number format, never
    // as literal text.
    if (pattern.find('{') == std::string_view::npos && !args.empty())
    {
        // A bare format ("N0", "00") applies to the first argument.
        SetText(args[0].ToString(pattern));
        return;
    }
    SetText(FormatList(pattern, args));
}

const TextLayout* UiText::Layout() const { return m_cache.built ? &CurrentLayout() : nullptr; }

bool UiText::Rebuild()
{
    const UiAncestry a = ResolveUiAncestry(GetObject());
    UiContext* ctx = a.canvas ? a.canvas->context : nullptr;
    if (!ctx || !ctx->text || !ctx->renderer)
    {
        // The flag is never cleared, so a label logs this once although every draw comes through
        // here.
        if (!m_cache.warned)
            LogWarn(kTag, "text '" + GetObject().Name() + "' has no text engine or renderer; it is not drawn");
        m_cache.warned = true;
        return false;
    }
    // Rasterised for the output's pixels, so text is drawn one texel per pixel: sharp in a large window, and a
    // hairline of markup stays whole in a small one.
    const float ppu = a.canvas->ScaleFactor() * ctx->renderer->PixelScale();
    const Rect rect = LocalRect();
    TextStyle s = style;
    s.sizePx = std::max(1, ToPixels(static_cast<float>(style.sizePx), ppu));
    s.minSizePx = std::max(1, ToPixels(static_cast<float>(style.minSizePx), ppu));
    // A positive maximum is held at 1 or more, so rounding cannot turn it into the 0 that an unset
    // one is passed as.
    s.maxSizePx = style.maxSizePx > 0 ? std::max(1, ToPixels(static_cast<float>(style.maxSizePx), ppu)) : 0;
    s.outlinePx = std::max(0, ToPixels(static_cast<float>(style.outlinePx), ppu));
    s.boxWidth = std::max(0, ToPixels(std::fabs(rect.w), ppu));
    s.boxHeight = std::max(0, ToPixels(std::fabs(rect.h), ppu));
    // The colour is rasterised (markup colours replace it); alpha stays in the vertices so fades are free.
    s.color = {color.r, color.g, color.b, 1.0f};
    // The rectangle's position and ppu count too, even when the pixel style is equal: the quads
    // are in local units and would be misplaced.
    if (m_cache.built && m_cache.renderer == ctx->renderer && m_cache.text == m_text &&
        SameTextStyle(m_cache.style, s) && SameRect(m_cache.rect, rect) && m_cache.ppu == ppu)
        return false;

    // Must run before the renderer is overwritten, since the old texture goes back to the renderer
    // that made it.
    Release();
    m_cache.renderer = ctx->renderer;
    m_cache.text = m_text;
    m_cache.style = s;
    m_cache.rect = rect;
    m_cache.ppu = ppu;
    m_cache.built = true;
    ++m_cache.version;
    if (labels)
        if (std::shared_ptr<const TextLabelCache::Entry> known = labels->Find(ctx->renderer, m_text, s))
        {
            // Only the image and layout are shared; the quads depend on this label's rectangle, so
            // they are built on a hit as well.
            m_cache.shared = std::move(known);
            m_cache.texture = m_cache.shared->texture;
            BuildQuads();
            return true;
        }
    RenderedText rendered = ctx->text->Render(m_text, s);
    TextureId texture = 0;
    // An empty image leaves the texture at 0, which DrawGraphic skips; the label still counts as
    // built and is not rendered again each frame.
    if (!rendered.image.Empty())
    {
        Image img;
        img.width = rendered.image.width;
        img.height = rendered.image.height;
        img.pixels = std::move(rendered.image.rgba);
        texture = ctx->renderer->TextureFromImage(img);
    }
    if (labels)
    {
        m_cache.shared = std::make_shared<const TextLabelCache::Entry>(ctx->renderer, texture, m_text, s,
                                                                       std::move(rendered.layout));
        labels->Keep(m_cache.shared);
    }
    else
        m_cache.layout = std::move(rendered.layout);
    m_cache.texture = texture;
    BuildQuads();
    return true;
}

Rect UiText::ImageRect() const
{
    if (!m_cache.built) return {};
    const TextLayout& l = CurrentLayout();
    const Rect& r = m_cache.rect;
    const float ppu = m_cache.ppu > 0.0f ? m_cache.ppu : 1.0f;
    const float w = static_cast<float>(l.imageWidth) / ppu;
    const float h = static_cast<float>(l.imageHeight) / ppu;
    // The layout's offset runs right and down from the box's top-left corner. For a box {-100,
    // -25, 200, 50}, ppu 2, offset (140, 30) and a 120 x 40 image, left is -30, top is 10 and the
    // result is {-30, -10, 60, 20}.
    const float left = r.x + l.offset.x / ppu;
    const float top = r.y + r.h - l.offset.y / ppu;
    return {left, top - h, w, h};
}

void UiText::BuildQuads()
{
    m_cache.flat.clear();
    const TextLayout& l = CurrentLayout();
    if (l.imageWidth <= 0 || l.imageHeight <= 0)
    {
        m_cache.quads.clear();
        return;
    }
    const Rect img = ImageRect();
    const float ppu = m_cache.ppu > 0.0f ? m_cache.ppu : 1.0f;
    const float iw = static_cast<float>(l.imageWidth);
    const float ih = static_cast<float>(l.imageHeight);
    const float outline = static_cast<float>(l.outlinePx);
    const float top = img.y + img.h;
    for (std::size_t i = 0; i < l.glyphs.size(); ++i)
    {
        const TextGlyph& g = l.glyphs[i];
        // Cells sit edge to edge; the outline spills beyond a line's first and last cell and above and below.
        float x0 = g.rect.x, x1 = g.rect.x + g.rect.w;
        const bool firstOnLine = i == 0 || l.glyphs[i - 1].line != g.line;
        const bool lastOnLine = i + 1 == l.glyphs.size() || l.glyphs[i + 1].line != g.line;
        // Only the outer cells widen, so neighbours never overlap and blend twice in a faded text.
        // With outline 2, a lone cell from 10 to 20 becomes 8 to 22.
        if (firstOnLine) x0 -= outline;
        if (lastOnLine) x1 += outline;
        x0 = std::clamp(x0, 0.0f, iw);
        x1 = std::clamp(x1, 0.0f, iw);
        const float y0 = std::clamp(g.rect.y - outline, 0.0f, ih);
        const float y1 = std::clamp(g.rect.y + g.rect.h + outline, 0.0f, ih);
        GlyphQuad q;
        const float lx0 = img.x + x0 / ppu, lx1 = img.x + x1 / ppu;
        const float ly0 = top - y1 / ppu, ly1 = top - y0 / ppu;
        q.corners[0] = {lx0, ly0};
        q.corners[1] = {lx1, ly0};
        q.corners[2] = {lx1, ly1};
        q.corners[3] = {lx0, ly1};
        q.uv = {x0 / iw, y0 / ih, (x1 - x0) / iw, (y1 - y0) / ih};
        q.index = g.index;
        q.codepoint = g.codepoint;
        q.line = g.line;
        // Taken from the cell before widening, so the outline does not shift the centre.
        q.midX = img.x + (g.rect.x + g.rect.w * 0.5f) / ppu;
        q.baseline = top - g.baseline / ppu;
        m_cache.flat.push_back(q);
    }
    // A new layout discards whatever an effect did to the quads.
    m_cache.quads = m_cache.flat;
}

void UiText::ResetGlyphQuads() { m_cache.quads = m_cache.flat; }

std::optional<std::string> UiText::LinkAt(Vec2 local) const
{
    if (!m_cache.built) return std::nullopt;
    const Rect img = ImageRect();
    const float ppu = m_cache.ppu > 0.0f ? m_cache.ppu : 1.0f;
    const Vec2 p{(local.x - img.x) * ppu, (img.y + img.h - local.y) * ppu}; // image pixels, y down
    for (const TextLink& link : CurrentLayout().links)
        for (const Rect& r : link.rects)
            if (RectContains(r, p)) return link.id;
    return std::nullopt;
}

void UiText::OnUiPointerClick(const UiPointerEvent& e)
{
    const Canvas* canvas = Canvas::Of(GetObject());
    if (!canvas || !onLinkClick) return;
    // The id is a copy, so the handler may change this label's text.
    if (std::optional<std::string> id = LinkAt(canvas->ScreenToLocal(GetObject(), e.screen))) onLinkClick(*id);
}

void UiText::DrawGraphic(const DrawArgs& args)
{
    Rebuild();
    if (m_cache.texture == 0) return;
    const Color tint = Tint();
    // The text colour is already in the image; the vertices carry only the tint and the alpha.
    const Color c{tint.r, tint.g, tint.b, args.color.a};
    if (useGlyphQuads)
    {
        for (const GlyphQuad& q : m_cache.quads)
            EmitCorners(args, m_cache.texture, q.corners, q.uv, Multiply(c, q.color));
        return;
    }
    EmitQuad(args, m_cache.texture, ImageRect(), {0.0f, 0.0f, 1.0f, 1.0f}, c);
}

} // namespace eng
