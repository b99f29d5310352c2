/*
 * Draws a short number as textured quads cut from a pre-rasterised strip of characters. The text
 * setters only store characters in m_text; DrawGraphic rebuilds the strip if necessary, has
 * Measure turn its layout into one cell per character, and then lays the cells side by side. Cells
 * are kept until the strip or its version changes, so new digits cost no measuring. Every stored
 * character is one of kCharacters, which lets the drawing code index the cells without checking
 * the search result.
 */
#include "ui/widgets/NumberText.h"

#include <algorithm>
#include <charconv>

#include "core/NumberFormat.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace m3
{
namespace
{

// Two spaces apart, so no character's outline reaches into its neighbour's cell.
constexpr std::string_view kStripText = "0  1  2  3  4  5  6  7  8  9  ,  .  +  -  %  x";
// One below the size of m_text; the vertex and index arrays in DrawGraphic are sized by it too.
constexpr std::size_t kMaxChars = 31;
constexpr char kNarrowSpaceCode = '\x01';
constexpr float kNarrowSpaceWidth = 0.35f; // of a digit's advance: a thin gap between digit groups
// Two triangles over the corners lower left, lower right, upper right, upper left; the second quad
// of a mesh gets 4, 5, 6, 4, 6, 7.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

} // namespace

NumberText& NumberText::On(eng::UiText& label)
{
    eng::Object& o = label.GetObject();
    NumberText& n = o.Get<NumberText>() ? *o.Get<NumberText>() : o.Add<NumberText>();
    n.label = &label;
    n.strip = &MakeStrip(label, o);
    n.raycastTarget = false;
    label.SetText({}); // the label draws nothing itself; fades still reach its colour
    return n;
}

eng::UiText& NumberText::MakeStrip(const eng::UiText& label, eng::Object& parent)
{
    eng::Object& o = parent.GetScene().Create("NumberStrip", &parent);
    const eng::RectTransform* own = label.GetObject().Get<eng::RectTransform>();
    eng::RectLayout layout;
    // Same box and pivot as the label, because DrawGraphic compares the strip's local rectangle
    // with the drawn one to place the text vertically.
    layout.sizeDelta = own ? own->Size() : eng::Vec2{100.0f, 40.0f};
    layout.pivot = own ? own->Pivot() : eng::Vec2{0.5f, 0.5f};
    o.Add<eng::RectTransform>(layout);
    eng::UiText& t = o.Add<eng::UiText>(label);
    t.style.wrap = false;    // one line whatever the box
    t.style.bestFit = false; // and at the label's own size
    t.style.markup = false;
    t.useGlyphQuads = false;
    t.SetText(kStripText);
    o.SetActive(false); // never drawn; only rasterised for the labels that use it
    return t;
}

void NumberText::SetText(std::string_view text)
{
    m_length = 0;
    for (std::size_t i = 0; i < text.size() && m_length < kMaxChars; ++i)
    {
        // The narrow space spans several bytes in the input but takes one slot here; a raw '\x01'
        // in the input is dropped, so the stored code can only mean that gap.
        if (text.substr(i).starts_with(kNarrowSpace))
        {
            m_text[m_length++] = kNarrowSpaceCode;
            i += kNarrowSpace.size() - 1;
        }
        else if (text[i] != kNarrowSpaceCode && kCharacters.find(text[i]) != std::string_view::npos)
            m_text[m_length++] = text[i];
    }
}

void NumberText::SetNumber(long long value, bool thousands)
{
    if (thousands)
    {
        SetText(FormatN0(value));
        return;
    }
    char digits[24];
    const bool negative = value < 0;
    // Negating as unsigned keeps the lowest long long valid: its magnitude, 9223372036854775808,
    // does not fit the signed type.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)ec; // 24 characters hold any 64-bit number
    const auto count = static_cast<std::size_t>(end - digits);
    m_length = 0;
    if (negative) m_text[m_length++] = '-';
    for (std::size_t i = 0; i < count && m_length < kMaxChars; ++i)
        m_text[m_length++] = digits[i];
}

void NumberText::SetNumber(std::string_view prefix, long long value)
{
    SetNumber(value, false);
    // Digits give way to the prefix when both together exceed 31: a 30-byte prefix leaves room for
    // the first one only. The number is copied out before SetText because that call overwrites
    // m_text.
    const std::size_t keep = std::min(m_length, kMaxChars - std::min(prefix.size(), kMaxChars));
    std::array<char, 32> number = m_text;
    SetText(prefix);
    for (std::size_t i = 0; i < keep && m_length < kMaxChars; ++i)
        m_text[m_length++] = number[i];
}

void NumberText::Measure()
{
    m_glyphs = {};
    // Noted before the early return, so a strip without a layout is not measured again until its
    // version changes.
    m_measured = strip;
    m_measuredVersion = strip->Version();
    const eng::TextLayout* layout = strip->Layout();
    const eng::Rect img = strip->ImageRect();
    if (!layout || layout->imageWidth <= 0 || layout->imageHeight <= 0 || !(img.w > 0.0f)) return;
    const float iw = static_cast<float>(layout->imageWidth);
    const float ih = static_cast<float>(layout->imageHeight);
    const float ppu = iw / img.w; // image pixels per local unit
    const float o = static_cast<float>(layout->outlinePx);
    m_outline = o / ppu;
    const float top = img.y + img.h;
    for (const eng::TextGlyph& g : layout->glyphs)
    {
        if (g.codepoint > 0x7f) continue;
        const std::size_t k = kCharacters.find(static_cast<char>(g.codepoint));
        if (k == std::string_view::npos) continue;
        const float x0 = std::clamp(g.rect.x - o, 0.0f, iw), x1 = std::clamp(g.rect.x + g.rect.w + o, 0.0f, iw);
        const float y0 = std::clamp(g.rect.y - o, 0.0f, ih), y1 = std::clamp(g.rect.y + g.rect.h + o, 0.0f, ih);
        Glyph& out = m_glyphs[k];
        const float cellLeft = img.x + g.rect.x / ppu;
        // The x is relative to the character's own cell, the y to the strip's local space, and
        // image rows run down while local y runs up. With 2 pixels per unit and a 2 pixel outline,
        // a character 20 pixels wide gets x -1, width 12 and advance 10, so neighbouring outlines
        // overlap.
        out.local = {img.x + x0 / ppu - cellLeft, top - y1 / ppu, (x1 - x0) / ppu, (y1 - y0) / ppu};
        out.uv = {x0 / iw, y0 / ih, (x1 - x0) / iw, (y1 - y0) / ih};
        out.advance = g.rect.w / ppu;
        out.present = true;
    }
    // The narrow space draws nothing: it is a gap, a fraction of a digit wide.
    m_glyphs[kCharacters.find(kNarrowSpaceCode)].advance = m_glyphs[0].advance * kNarrowSpaceWidth;
}

void NumberText::DrawGraphic(const DrawArgs& args)
{
    if (!strip || m_length == 0) return;
    // Comes before the version and texture are read, since rebuilding may change both.
    strip->Rebuild();
    if (m_measured != strip || m_measuredVersion != strip->Version()) Measure();
    const eng::TextureId texture = strip->Texture();
    if (texture == 0) return;

    float total = 0.0f;
    for (std::size_t i = 0; i < m_length; ++i)
        total += m_glyphs[kCharacters.find(m_text[i])].advance;
    const eng::Rect r = args.rect;
    const eng::Rect s = strip->LocalRect();
    // Alignment comes from the strip, so labels sharing one share it. For a box 100 wide at 0, a
    // total of 30 and an outline of 1, x is 35 centred, 1 left and 69 right; the outline margin
    // keeps the edge character inside the box.
    float x = r.x + (r.w - total) * 0.5f;
    if (strip->style.hAlign == eng::HAlign::Left) x = r.x + m_outline;
    if (strip->style.hAlign == eng::HAlign::Right) x = r.x + r.w - total - m_outline;
    float dy = (r.y + r.h * 0.5f) - (s.y + s.h * 0.5f);
    if (strip->style.vAlign == eng::VAlign::Top) dy = (r.y + r.h) - (s.y + s.h);
    if (strip->style.vAlign == eng::VAlign::Bottom) dy = r.y - s.y;
    x += offset.x;
    dy += offset.y;
    // The strip carries the colours; the vertices carry the label's fade and the groups' alpha.
    eng::Color c = args.color;
    if (label) c.a *= label->color.a;
    if (c.a <= 0.0f) return;

    std::array<eng::Vertex, 4 * kMaxChars> vertices;
    std::array<int, 6 * kMaxChars> indices;
    std::size_t quads = 0;
    for (std::size_t i = 0; i < m_length; ++i)
    {
        const Glyph& g = m_glyphs[kCharacters.find(m_text[i])];
        if (g.present)
        {
            const float x0 = x + g.local.x, x1 = x0 + g.local.w;
            const float y0 = dy + g.local.y, y1 = y0 + g.local.h;
            eng::Vertex* v = &vertices[4 * quads];
            v[0] = {{x0, y0}, c, {g.uv.x, g.uv.y + g.uv.h}};
            v[1] = {{x1, y0}, c, {g.uv.x + g.uv.w, g.uv.y + g.uv.h}};
            v[2] = {{x1, y1}, c, {g.uv.x + g.uv.w, g.uv.y}};
            v[3] = {{x0, y1}, c, {g.uv.x, g.uv.y}};
            for (int k = 0; k < 6; ++k)
                indices[6 * quads + static_cast<std::size_t>(k)] = static_cast<int>(4 * quads) + kQuadIndices[k];
            ++quads;
        }
        x += g.advance;
    }
    if (quads == 0) return;
    EmitMesh(args, texture, std::span<eng::Vertex>(vertices.data(), 4 * quads),
             std::span<const int>(indices.data(), 6 * quads));
}

} // namespace m3
