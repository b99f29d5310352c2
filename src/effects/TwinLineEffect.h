#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "stage/ColorType.h"

namespace eng
{
class Object;
class ParticleEmitter;
class SpriteRenderer;
} // namespace eng

namespace m3
{

// The twin line shot of the line, cross and bomb + line abilities: for each line two halves slide apart from
// the piece in its colour, trailing a streak that fades over the end of the slide. Pooled; returns by itself
// half a second after its slide.
class TwinLineEffect final : public eng::ComponentT<TwinLineEffect>
{
public:
    static constexpr float kDepth = -1.5f;       // fixed, in front of the pieces
    static constexpr float kReturnDelay = 0.5f;  // after the slide
    static constexpr std::size_t kLineCount = 4; // row, column, the two diagonals
    static constexpr std::size_t kColorCount = 6;

    // One line of the shot; each part may be missing and is then skipped.
    struct LineObject
    {
        eng::Object* lineObject = nullptr;
        eng::Object* alpha = nullptr;                     // first half
        eng::SpriteRenderer* alpha_Trail_Color = nullptr; // its streak
        eng::ParticleEmitter* alpha_Particle = nullptr;
        eng::Object* beta = nullptr; // second half
        eng::SpriteRenderer* beta_Trail_Color = nullptr;
        eng::ParticleEmitter* beta_Particle = nullptr;
    };

    // Template settings.
    std::vector<std::string> m_ListLineSpr; // line sprites by colour, red first; empty keeps the template's
    float scale_time = 1.0f;                // seconds of the slide
    float scale_out = 0.6f;                 // share of the slide over which the trails fade; 0 or less: no fade
    float move_amount = 10.0f;              // distance each half slides along its own y axis

    std::vector<LineObject> lineObjects; // found under the children "Line0".."Line3" when created

    void OnCreated() override;
    void LineXEffect(eng::Vec3 pos, ColorType color, float size);
    void LineYEffect(eng::Vec3 pos, ColorType color, float size);
    void LineCEffect(eng::Vec3 pos, ColorType color, float size);
    void Restore(); // back to the pool, when there is one

    [[nodiscard]] eng::TweenId Sequence() const { return m_sequence; }

private:
    void Play(eng::Vec3 pos, ColorType color, float size, std::size_t first, std::size_t count);
    void Prepare(LineObject& line, ColorType color, float size);
    void ResetLine(LineObject& line);
    void SetTrailAlpha(std::size_t first, std::size_t count, float alpha);
    [[nodiscard]] LineObject* Line(std::size_t index);

    eng::TweenId m_sequence;
    std::size_t m_fadeFirst = 0; // the lines whose trails the running fade sets
    std::size_t m_fadeCount = 0;
};

} // namespace m3
