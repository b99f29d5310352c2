/*
 * Shows the visual effects of abilities, using pooled instances handed out by the scene's
 * EffectManager. Line shots and sign blinks are set up here: an instance is taken, its leftovers
 * from earlier use are reset, its tweens are started, and a timer later gives it back to the pool.
 * The other effects are passed straight on to the manager. When the scene has no active manager, a
 * call shows nothing and does not fail, so game logic need not check first.
 */
#include "abilities/AbilityEffects.h"

#include <string>

#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "effects/EffectManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "pieces/Item.h"

namespace m3
{

namespace
{

constexpr int kRowLine = 0; // the template's line objects: row, column, then the two diagonals
constexpr int kColumnLine = 1;
constexpr int kDiagonalLine = 2;
constexpr float kSignCell = 0.72f; // the blink covers one cell
constexpr float kBlinkHalf = 0.1f; // seconds from dark to light

// Recolours one half of a shot and starts its particles. The sprite and both ends of the emitter's
// start colour range keep their own alpha, so the template's transparency survives the tint.
void Tint(eng::Object& half, eng::Color tint)
{
    if (auto* sprite = half.Get<eng::SpriteRenderer>())
        sprite->color = eng::Color{tint.r, tint.g, tint.b, sprite->color.a};
    half.ForEachInChildren<eng::ParticleEmitter>(
        [&](eng::ParticleEmitter& e)
        {
            eng::ParticleColorRange start = e.System().StartColor();
            for (eng::Color* c : {&start.min, &start.max})
            {
                c->r = tint.r;
                c->g = tint.g;
                c->b = tint.b;
            }
            e.System().SetStartColor(start);
            e.System().Play();
        },
        true);
}

void StopParticles(eng::Object& line)
{
    line.ForEachInChildren<eng::ParticleEmitter>(
        [](eng::ParticleEmitter& e) { e.System().Stop(eng::ParticleStop::StopEmittingAndClear); }, true);
}

} // namespace

// Searched anew on each call, so no pointer is kept to a manager that may have gone. An inactive
// manager counts as none.
EffectManager* AbilityEffects::Manager() const
{
    EffectManager* manager = m_scene.FindFirst<EffectManager>();
    return manager && manager->GetObject().ActiveInHierarchy() ? manager : nullptr;
}

void AbilityEffects::LineXEffect(eng::Vec3 pos, ColorType color, float size) { Shot(pos, color, size, kRowLine, 1); }

void AbilityEffects::LineYEffect(eng::Vec3 pos, ColorType color, float size) { Shot(pos, color, size, kColumnLine, 1); }

// Takes two lines from index 2, so Line2 and Line3 are shot together as the diagonals.
void AbilityEffects::LineCEffect(eng::Vec3 pos, ColorType color, float size)
{
    Shot(pos, color, size, kDiagonalLine, 2);
}

// Shows `lineCount` lines of the twin-line template from `firstLine` on; each line has two halves
// that slide apart from its centre.
void AbilityEffects::Shot(eng::Vec3 pos, ColorType color, float size, int firstLine, int lineCount)
{
    EffectManager* manager = Manager();
    eng::Object* effect = manager ? manager->TakeInstance(EffectTemplate::PF_TwinLineEffect) : nullptr;
    if (!effect) return;
    effect->SetWorldPosition({pos.x, pos.y, kShotDepth});
    // A colourless piece shoots in one colour drawn at random.
    if (color == ColorType::None) color = static_cast<ColorType>(PlayContext::For(m_scene).Random().Range(1, 7));
    const eng::Color tint = manager->PieceColor(color);
    eng::TweenRunner& tweens = m_scene.Tweens();
    // A reused instance may still show the lines of its last shot, so all of them are hidden and
    // cleared before the wanted ones are switched on.
    for (eng::Object* line : effect->Children())
    {
        line->SetActive(false);
        StopParticles(*line);
    }
    for (int i = firstLine; i < firstLine + lineCount; ++i)
    {
        eng::Object* line = effect->FindChild("Line" + std::to_string(i));
        // A line or half that the template lacks is skipped, and the rest of the shot still plays.
        if (!line) continue;
        line->SetLocalScale({1.0f, 1.0f, 1.0f});
        line->SetActive(true);
        for (const char* name : {"alpha", "beta"})
        {
            eng::Object* half = line->FindChild(name);
            if (!half) continue;
            tweens.KillTarget(half->Key(), eng::Complete::No); // a shot cut short may still be sliding
            half->SetLocalPosition({});
            half->SetLocalScale({size, size, size});
            Tint(*half, tint);
            // alpha slides to the positive end of the line's local y axis and beta to the negative
            // end.
            const float end = name[0] == 'a' ? kSlideDistance : -kSlideDistance;
            tweens.Play(eng::LocalMoveTo(*half, {0.0f, end, 0.0f}, kSlideTime).SetEase(eng::Ease::OutSine));
        }
    }
    ReturnLater(*effect, kSlideTime + kReturnDelay);
}

// Blinks a copy of the sprite over the original for `time` seconds. The copy becomes a child of
// the sprite's object, so it moves along with it.
void AbilityEffects::SignEffect(eng::SpriteRenderer& sprite, float time, float size)
{
    EffectManager* manager = Manager();
    eng::Object* effect = manager ? manager->TakeInstance(EffectTemplate::PF_SignEffect) : nullptr;
    if (!effect) return;
    auto* blink = effect->Get<eng::SpriteRenderer>();
    if (!blink)
    {
        // Without a sprite renderer there is nothing to blink, so the instance goes back at once
        // instead of through the timer.
        if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(effect);
        return;
    }
    eng::Object& target = sprite.GetObject();
    effect->SetParent(&target, false);
    const eng::Vec3 at = target.WorldPosition();
    // The small z offset keeps the copy from sharing the exact depth of the sprite it covers.
    effect->SetWorldPosition({at.x, at.y, at.z - 0.01f});
    effect->SetLocalScale({size, size, size});
    effect->SetLocalEuler({});
    blink->sprite = sprite.sprite;
    blink->size = {kSignCell, kSignCell};
    blink->color = eng::Color{0.0f, 0.0f, 0.0f, 1.0f};
    // The blink has no end of its own; returning the instance to the pool stops it. With a `time`
    // of 0.5 s it makes five passes of 0.1 s, starting from black.
    m_scene.Tweens().Play(
        eng::ColorTo(*effect, eng::Color{1.0f, 1.0f, 1.0f, 1.0f}, kBlinkHalf).SetLoops(-1, eng::LoopType::Yoyo));
    ReturnLater(*effect, time);
}

void AbilityEffects::BombEffect(eng::Vec3 pos, eng::Color tint, float size)
{
    if (EffectManager* manager = Manager()) manager->BombEffect(pos, tint, size);
}

void AbilityEffects::SignEffect(Item& piece, float time, float size)
{
    // A piece without a sprite gets no blink.
    if (piece.m_SpriteRender) SignEffect(*piece.m_SpriteRender, time, size);
}

void AbilityEffects::BombBigEffect(eng::Vec3 pos, std::span<const eng::Color> colors)
{
    if (EffectManager* manager = Manager()) manager->BombBigEffect(pos, colors);
}

void AbilityEffects::SmokeEffect(eng::Vec3 pos)
{
    if (EffectManager* manager = Manager()) manager->SmokeEffect(pos);
}

void AbilityEffects::RainbowBrustEffect(eng::Vec3 pos)
{
    if (EffectManager* manager = Manager()) manager->RainbowBrustEffect(pos);
}

void AbilityEffects::RainbowBigBrustEffect(eng::Vec3 pos)
{
    if (EffectManager* manager = Manager()) manager->RainbowBigBrustEffect(pos);
}

void AbilityEffects::PieceEffect(eng::Vec3 pos, ColorType color)
{
    if (EffectManager* manager = Manager()) manager->PieceEffect(pos, color);
}

void AbilityEffects::ItemSpecialEffect(eng::Vec3 pos)
{
    if (EffectManager* manager = Manager()) manager->ItemSpecialEffect(pos);
}

void AbilityEffects::ItemCombineEffect(eng::Vec3 pos, eng::Object& parent)
{
    if (EffectManager* manager = Manager()) manager->ItemCombineEffect(pos, &parent);
}

// Gives the instance back after `seconds`, provided it is still in the same use as now.
void AbilityEffects::ReturnLater(eng::Object& effect, float seconds)
{
    const eng::ObjectHandle handle = effect.GetHandle();
    // The handle alone cannot tell two uses of one pooled object apart. If the instance is
    // returned early and taken again, its use number differs from the one stored here, and the old
    // timer leaves it alone.
    const std::uint32_t use = effect.Use();
    // The callback captures the scene and not `this`, so it does not depend on this AbilityEffects
    // object still existing when the timer ends.
    eng::Scene& scene = m_scene;
    // The timer is not targeted at the effect: returning it to the pool kills the effect's own tweens.
    scene.Tweens().Play(eng::Delay(seconds).OnComplete(
        [&scene, handle, use]
        {
            eng::Object* o = scene.Get(handle);
            if (!o || o->Use() != use || !o->ActiveSelf()) return; // already back, or out again for someone else
            // Particles are cleared before the return, so none are left over when the instance is
            // next taken.
            for (eng::Object* line : o->Children())
                StopParticles(*line);
            // With no pool to take it, the instance is just hidden.
            if (ObjectPool* pool = ObjectPool::Instance())
                pool->Restore(o);
            else
                o->SetActive(false);
        }));
}

} // namespace m3
