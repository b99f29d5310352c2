/*
 * Lifts and turns each glyph quad of a label onto a parabola, once per layout: the version read
 * after Rebuild is compared with the last one bent, so corners already moved are not bent twice.
 */
#include "ui/ArchedText.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"

namespace m3
{

void ArchedText::UpdateCurveMesh()
{
    eng::UiText* text = GetObject().Get<eng::UiText>();
    if (!text) return;
    text->Rebuild();
    if (text->Version() == m_bentVersion) return;
    m_bentVersion = text->Version();
    const eng::Rect img = text->ImageRect();
    if (!(img.w > 0.0f)) return; // nothing to bend across: leave the text flat
    for (eng::GlyphQuad& q : text->GlyphQuads())
    {
        const float t = (q.midX - img.x) / img.w * 2.0f - 1.0f; // -1 .. 1 across the text
        const float lift = bendUnits * (1.0f - t * t);
        // The parabola's slope at the glyph's middle: with a bend of 22 and a width of 200, the
        // left end (t = -1) gives atan(0.44), about 24 degrees, and the centre gives 0.
        const float angle = std::atan(-2.0f * bendUnits * t / (img.w * 0.5f));
        const float c = std::cos(angle), s = std::sin(angle);
        for (eng::Vec2& p : q.corners)
        {
            const float x = p.x - q.midX, y = p.y - q.baseline;
            p = {q.midX + x * c - y * s, q.baseline + lift + x * s + y * c};
        }
    }
}

} // namespace m3
