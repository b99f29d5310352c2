#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"

namespace eng
{
class UiText;
struct GlyphQuad;
} // namespace eng

namespace m3
{

// Bends a label's characters along a curve (the combo praise): each character is lifted by the curve at its place
// across the text, times curveScale, and turned along the curve's slope there. The label must draw its glyph
// quads. Text whose bounds have no width stays flat; a hidden one is laid flat again.
class ArchedText final : public eng::ComponentT<ArchedText>
{
public:
    ArchedText();
    ArchedText(const ArchedText& other); // the curve and scale; the copy finds its own label
    ArchedText& operator=(const ArchedText&) = delete;

    eng::UiText* textComponent = nullptr; // the object's label, found when created (borrowed)
    eng::Curve<float> vertexCurve;        // lift over 0..1 across the text; (0, 0), (0.5, 0.25), (1, 0) by default
    float curveScale = 100.0f;            // canvas units of lift for a curve value of 1

    void UpdateCurveMesh(); // bends the label now when it was laid out again since the last bend
    // The bend itself, on quads laid out flat: minX..maxX are the text's bounds.
    static void Bend(std::span<eng::GlyphQuad> quads, float minX, float maxX, const eng::Curve<float>& curve,
                     float scale);

    void OnCreated() override;
    void OnActivated() override { UpdateCurveMesh(); }
    void OnDeactivated() override;
    void LateUpdate(const eng::FrameTime&) override { UpdateCurveMesh(); }

private:
    std::uint32_t m_bentVersion = 0; // the label's layout that was bent; 0 = none
};

} // namespace m3
