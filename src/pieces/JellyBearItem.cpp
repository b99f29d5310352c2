/*
 * Gives a collectable piece a skeleton body that plays a random idle animation after irregular
 * pauses, and two particle effects. Activation starts the idle routine and deactivation stops it,
 * so a pooled bear carries neither a running routine nor old particles into its next use.
 */
#include "pieces/JellyBearItem.h"

#include "abilities/SpecialPieces.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "pieces/SkeletonBody.h"

namespace m3
{

namespace
{

eng::ParticleEmitter* EmitterPart(const eng::Object& root, std::string_view name)
{
    eng::Object* part = SpecialPieces::FindNamed(root, name);
    return part ? part->Get<eng::ParticleEmitter>() : nullptr;
}

// A running system is stopped and cleared first, so the effect starts over without particles left
// from the last run.
void Restart(eng::ParticleEmitter* e)
{
    if (!e) return;
    eng::ParticleSystem& system = e->System();
    if (system.IsPlaying()) system.Stop(eng::ParticleStop::StopEmittingAndClear);
    system.Play();
}

} // namespace

void JellyBearItem::OnCreated()
{
    Item::OnCreated();
    AnimEffect = EmitterPart(GetObject(), "AnimEffect");
    Effect = EmitterPart(GetObject(), "Effect");
    m_animation = SkeletonBody::Find(GetObject(), "body");
    // The flat picture is hidden only when a skeleton was found to replace it.
    if (m_animation && m_SpriteRender) m_SpriteRender->visible = false;
}

void JellyBearItem::SetSprite(int index)
{
    if (!m_animation)
    {
        Item::SetSprite(index);
        return;
    }
    // Sprite indices start at 0 and colours at 1: index 2 selects the skin of colour 3.
    SkeletonBody::SetSkin(m_animation, "JellyBear", static_cast<ColorType>(index + 1));
}

void JellyBearItem::ResetSprite()
{
    Item::ResetSprite();
    SkeletonBody::Rest(m_animation);
}

eng::Routine JellyBearItem::Idle()
{
    if (!m_animation) co_return;
    // The pause between moves is the effects' draw, so a bear's idling never shifts the play's own.
    eng::IRandom& random = Ctx().EffectRandom();
    while (true)
    {
        const eng::AnimationState& state = m_animation->State();
        // A new pause begins only once track 0 is empty or finished; until then the routine looks
        // again each second.
        if (!state.HasAnimation(0) || state.IsComplete(0))
        {
            co_await eng::WaitSeconds{random.Range(3.0f, 6.0f)};
            // Tested after the wait, because IsIdle may have changed during those seconds.
            if (IsIdle) PlayIdle();
        }
        else
        {
            co_await eng::WaitSeconds{1.0f};
        }
    }
}

void JellyBearItem::Brust(ItemCallback Complete)
{
    PlayKindBreak();
    PlainBrust(std::move(Complete));
}

void JellyBearItem::MissionApply()
{
    if (m_MissionApplied) return;
    Item::MissionApply();
    ReportKindGoal();
}

void JellyBearItem::PlayIdle()
{
    static constexpr const char* kIdles[] = {"idle00", "idle01", "idle02"};
    // The draw must give 0, 1 or 2, so the upper bound 3 has to be exclusive.
    if (m_animation) m_animation->State().SetAnimation(0, kIdles[Ctx().EffectRandom().Range(0, 3)], false, 1.3f);
    Restart(AnimEffect);
}

void JellyBearItem::PlayJump()
{
    if (m_animation) m_animation->State().SetAnimation(0, "play", true);
}

void JellyBearItem::PlayEffect() { Restart(Effect); }

void JellyBearItem::OnActivated()
{
    LiveCounted::OnActivated();
    // Set before the routine starts, since the routine plays nothing while it is false.
    IsIdle = true;
    StartRoutine(Idle());
}

void JellyBearItem::OnDeactivated()
{
    LiveCounted::OnDeactivated();
    StopAllRoutines();
    for (eng::ParticleEmitter* e : {AnimEffect, Effect})
        if (e && e->System().IsPlaying()) e->System().Stop(eng::ParticleStop::StopEmittingAndClear);
    IsIdle = false;
}

} // namespace m3
