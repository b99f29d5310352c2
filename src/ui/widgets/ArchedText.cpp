/*
 * Bends text by rewriting the label's glyph quads in place after layout. UpdateCurveMesh runs on
 * activation and in each LateUpdate, lets the label rebuild, and goes on to Bend only when the
 * label's version differs from the one last bent. Bend expects flat quads, so a second pass over
 * the same layout would add the lift again; the stored version prevents that.
 */
#include "ui/widgets/ArchedText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiText.h"

namespace m3
{

ArchedText::ArchedText()
    : vertexCurve(eng::EaseCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}))
{
}

ArchedText::ArchedText(const ArchedText& other)
    : eng::ComponentT<ArchedText>(other), vertexCurve(other.vertexCurve), curveScale(other.curveScale)
{
}

void ArchedText::OnCreated() { textComponent = GetObject().Get<eng::UiText>(); }

void ArchedText::OnDeactivated()
{
    if (textComponent) textComponent->ResetGlyphQuads();
    // Forgetting the version lets the next activation bend the reset quads even if the layout is
    // unchanged.
    m_bentVersion = 0;
}

void ArchedText::Bend(std::span<eng::GlyphQuad> quads, float minX, float maxX, const eng::Curve<float>& curve,
                      float scale)
{
    const float width = maxX - minX;
    if (!(width > 0.0f)) return; // nothing to bend across: the text stays flat
    constexpr float kStep = 0.0001f;
    for (eng::GlyphQuad& q : quads)
    {
        const float mid = q.midX;
        const float base = q.baseline;
        const float t = (mid - minX) / width;
        const float y0 = curve.Sample(t) * scale;
        const float y1 = curve.Sample(t + kStep) * scale;
        float tx = kStep * width, ty = y1 - y0;
        const float length = std::sqrt(tx * tx + ty * ty);
        if (length > 0.00001f)
        {
            tx /= length;
            ty /= length;
        }
        else
            tx = ty = 0.0f;
        float degrees = std::acos(std::clamp(tx, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
        // acos gives 0 to 180 without a sign, so a falling slope is mirrored: -45 degrees comes
        // out as 45 and becomes 315. A level one becomes 360, the same turn as 0.
        if (!(y1 - y0 > 0.0f)) degrees = 360.0f - degrees;
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        for (eng::Vec2& p : q.corners)
        {
            const float x = p.x - mid, y = p.y - base;
            // Corners turn about the character's middle on its baseline, then rise by y0; at the
            // text's centre the defaults lift by 0.25 * 100 = 25.
            p = {x * c - y * s + mid, x * s + y * c + y0 + base};
        }
    }
}

void ArchedText::UpdateCurveMesh()
{
    if (!textComponent) textComponent = GetObject().Get<eng::UiText>();
    if (!textComponent) return;
    textComponent->Rebuild();
    if (textComponent->Version() == m_bentVersion) return;
    m_bentVersion = textComponent->Version();
    const std::span<eng::GlyphQuad> quads = textComponent->GlyphQuads();
    if (quads.empty()) return;
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    for (const eng::GlyphQuad& q : quads)
        for (const eng::Vec2& p : q.corners)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    Bend(quads, minX, maxX, vertexCurve, curveScale);
}

} // namespace m3
