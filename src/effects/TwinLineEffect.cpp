/*
 * Plays a shot along one or two lines: the halves of each line take the piece's colour, slide
 * apart in one tween sequence, are hidden again and the object goes back to its pool. OnCreated
 * must run first, because it caches the child objects that everything else works on. The three
 * effect calls differ only in the range of lines they pass to Play, which prepares those lines and
 * then replaces the previous sequence. The fade callback finds its lines through the range stored
 * in the members.
 */
#include "effects/TwinLineEffect.h"

#include <string>

#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "effects/EffectManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"

namespace m3
{

namespace
{

// A null parent gives null, so lookups can be chained: if "Line2" is missing, its halves, trails
// and particles all come out null and are skipped later.
eng::Object* Child(eng::Object* parent, std::string_view name) { return parent ? parent->FindChild(name) : nullptr; }

eng::SpriteRenderer* Trail(eng::Object* half)
{
    eng::Object* t = Child(half, "Trail");
    return t ? t->Get<eng::SpriteRenderer>() : nullptr;
}

eng::ParticleEmitter* Particle(eng::Object* half)
{
    eng::Object* p = Child(half, "Particle");
    return p ? p->Get<eng::ParticleEmitter>() : nullptr;
}

void StopTrail(eng::SpriteRenderer* trail)
{
    if (trail) trail->visible = false;
}

void StopParticle(eng::ParticleEmitter* p)
{
    if (p) p->System().Stop(eng::ParticleStop::StopEmittingAndClear);
}

} // namespace

void TwinLineEffect::OnCreated()
{
    // Clearing first lets a repeated call rebuild the list instead of appending to it.
    lineObjects.clear();
    for (std::size_t i = 0; i < kLineCount; ++i)
    {
        LineObject line;
        line.lineObject = Child(&GetObject(), "Line" + std::to_string(i));
        line.alpha = Child(line.lineObject, "alpha");
        line.beta = Child(line.lineObject, "beta");
        line.alpha_Trail_Color = Trail(line.alpha);
        line.beta_Trail_Color = Trail(line.beta);
        line.alpha_Particle = Particle(line.alpha);
        line.beta_Particle = Particle(line.beta);
        // A line whose object is missing still takes its slot, so an index into the list stays
        // equal to the number in the child's name.
        lineObjects.push_back(line);
    }
    // Lines stay hidden until Prepare shows the ones a shot uses.
    for (LineObject& line : lineObjects)
    {
        StopTrail(line.alpha_Trail_Color);
        StopTrail(line.beta_Trail_Color);
        if (line.lineObject) line.lineObject->SetActive(false);
    }
}

TwinLineEffect::LineObject* TwinLineEffect::Line(std::size_t index)
{
    return index < lineObjects.size() ? &lineObjects[index] : nullptr;
}

void TwinLineEffect::LineXEffect(eng::Vec3 pos, ColorType color, float size) { Play(pos, color, size, 0, 1); }

void TwinLineEffect::LineYEffect(eng::Vec3 pos, ColorType color, float size) { Play(pos, color, size, 1, 1); }

// Starting at index 2 with a count of 2 plays both diagonals, Line2 and Line3, together.
void TwinLineEffect::LineCEffect(eng::Vec3 pos, ColorType color, float size) { Play(pos, color, size, 2, 2); }

// Undoes the slide, which leaves the halves move_amount away from the centre. The halves' own
// scale is not touched here; Prepare sets it for each shot.
void TwinLineEffect::ResetLine(LineObject& line)
{
    if (line.lineObject) line.lineObject->SetLocalScale({1.0f, 1.0f, 1.0f});
    for (eng::Object* half : {line.alpha, line.beta})
        if (half) half->SetLocalPosition({});
}

void TwinLineEffect::Prepare(LineObject& line, ColorType color, float size)
{
    ResetLine(line);
    // Colour values count from 1 and the sprite list from 0, so colour 3 reads entry 2. A value of
    // 0 would wrap to a huge index and fail the size check below.
    const auto index = static_cast<std::size_t>(static_cast<int>(color) - 1);
    const bool haveSprite = index < m_ListLineSpr.size() && !m_ListLineSpr[index].empty();
    const EffectManager* manager = EffectManager::Instance();
    const eng::Color tint = manager ? manager->PieceColor(color) : eng::Color{};
    for (eng::Object* half : {line.alpha, line.beta})
    {
        if (!half) continue;
        if (auto* sprite = half->Get<eng::SpriteRenderer>(); sprite && haveSprite)
            sprite->sprite = m_ListLineSpr[index];
        half->SetLocalScale({size, size, size});
    }
    for (eng::ParticleEmitter* p : {line.alpha_Particle, line.beta_Particle})
    {
        if (!p) continue;
        // The range is read, changed and written back so that its other settings survive. Equal
        // ends give each particle the same start colour.
        eng::ParticleColorRange start = p->System().StartColor();
        start.min = tint;
        start.max = tint;
        p->System().SetStartColor(start);
        p->System().Play();
    }
    for (eng::SpriteRenderer* trail : {line.alpha_Trail_Color, line.beta_Trail_Color})
    {
        if (!trail) continue;
        // Without a fade the streak keeps its own alpha and takes only the colour.
        trail->color = scale_out > 0.0f ? tint : eng::Color{tint.r, tint.g, tint.b, trail->color.a};
        trail->visible = true;
    }
    if (line.lineObject) line.lineObject->SetActive(true);
}

// Runs on each step of the fade and changes alpha only, so the tint set by Prepare stays.
void TwinLineEffect::SetTrailAlpha(std::size_t first, std::size_t count, float alpha)
{
    for (std::size_t i = first; i < first + count; ++i)
        if (LineObject* line = Line(i))
            for (eng::SpriteRenderer* trail : {line->alpha_Trail_Color, line->beta_Trail_Color})
                if (trail) trail->color.a = alpha;
}

void TwinLineEffect::Play(eng::Vec3 pos, ColorType color, float size, std::size_t first, std::size_t count)
{
    eng::Object& self = GetObject();
    // Only x and y of the given position count.
    self.SetWorldPosition({pos.x, pos.y, kDepth});
    // A colourless piece shoots in one colour drawn at random, for sprite, particles and trails alike.
    if (color < ColorType::RED || color > ColorType::ORANGE)
        color = static_cast<ColorType>(PlayContext::For(GetScene()).EffectRandom().Range(1, 7));
    for (std::size_t i = first; i < first + count; ++i)
        if (LineObject* line = Line(i)) Prepare(*line, color, size);

    eng::TweenRunner& tweens = GetScene().Tweens();
    // A shot still under way would move the same halves, so its sequence is ended before the new
    // one starts.
    tweens.Kill(m_sequence);
    eng::Tween seq = eng::Sequence();
    for (std::size_t i = first; i < first + count; ++i)
    {
        LineObject* line = Line(i);
        if (!line) continue;
        // Both moves start at 0 and so run together. They are in local space, so the line's own
        // rotation gives the direction: with the default distance, alpha ends at y = 10 and beta
        // at y = -10.
        if (line->alpha)
            seq.Insert(
                0.0f,
                eng::LocalMoveTo(*line->alpha, {0.0f, move_amount, 0.0f}, scale_time).SetEase(eng::Ease::OutSine));
        if (line->beta)
            seq.Insert(
                0.0f,
                eng::LocalMoveTo(*line->beta, {0.0f, -move_amount, 0.0f}, scale_time).SetEase(eng::Ease::OutSine));
    }
    // Must be set before the sequence runs, because the fade reads these members and not the
    // arguments.
    m_fadeFirst = first;
    m_fadeCount = count;
    if (scale_out > 0.0f)
    {
        // The fade ends together with the slide: with scale_time 1 and scale_out 0.6 it starts at
        // 0.4 s and lasts 0.6 s.
        seq.Insert((1.0f - scale_out) * scale_time,
                   eng::FloatTo([] { return 1.0f; }, [this](float a) { SetTrailAlpha(m_fadeFirst, m_fadeCount, a); },
                                0.0f, scale_time * scale_out)
                       .SetEase(eng::Ease::OutQuart));
    }
    seq.OnComplete(
        [this, first, count]
        {
            // Goes over all lines, not just this shot's, because a shot that was replaced midway
            // may have left other lines showing.
            for (LineObject& line : lineObjects)
            {
                if (line.lineObject) line.lineObject->SetActive(false);
                StopTrail(line.alpha_Trail_Color);
                StopTrail(line.beta_Trail_Color);
                StopParticle(line.alpha_Particle);
                StopParticle(line.beta_Particle);
            }
            for (std::size_t i = first; i < first + count; ++i)
                if (LineObject* line = Line(i)) ResetLine(*line);
            Invoke(kReturnDelay, [this] { Restore(); });
        });
    // The id is kept so that the next Play can end this sequence.
    m_sequence = tweens.Play(std::move(seq).SetTarget(self.Key()));
}

void TwinLineEffect::Restore()
{
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&GetObject());
}

} // namespace m3
