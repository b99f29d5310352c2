/*
 * Switches a butterfly between resting, idling and flying, and keeps its body and shadow skeletons
 * in step. IsIdle and IsFly carry the state: AnimationIdle requests the idle loop, Animation_Fly
 * replaces it with the flight, and Animation_Stop clears both. Setting a sprite picks the skins
 * and asks for the idle again. Bursts and combinations go to the shared ability code.
 */
#include "pieces/ButterFlyItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"
#include "board/PlayContext.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "pieces/ItemKindTraits.h"
#include "pieces/ItemManager.h"
#include "pieces/SkeletonBody.h"

namespace m3
{

namespace
{

eng::ParticleEmitter* Emitter(const eng::Object& root, std::string_view name)
{
    eng::Object* part = SpecialPieces::FindNamed(root, name);
    return part ? part->Get<eng::ParticleEmitter>() : nullptr;
}

// Particles already in the air are cleared too, so no glow or trail stays behind at the old place.
void StopEmitter(eng::ParticleEmitter* e)
{
    if (e && e->System().IsPlaying()) e->System().Stop(eng::ParticleStop::StopEmittingAndClear);
}

} // namespace

void ButterFlyItem::OnCreated()
{
    Item::OnCreated();
    m_animation = SkeletonBody::Find(GetObject(), "body");
    m_shadow = SkeletonBody::Find(GetObject(), "shadow");
    Light = Emitter(GetObject(), "Light");
    Effect = Emitter(GetObject(), "Effect");
    // The body draws the butterfly; the flat sprite stays for what reads it (goal icons, shadows of old).
    if (m_animation && m_SpriteRender) m_SpriteRender->visible = false;
}

void ButterFlyItem::Init(Board* board, ItemType type, ColorType color)
{
    Item::Init(board, type, color);
    GetObject().SetLocalEuler({});
    SkeletonBody::Show(m_animation, true);
    SkeletonBody::Rest(m_animation);
    if (m_shadow)
    {
        // The shadow keeps its template's dark tint.
        SkeletonBody::Show(m_shadow, false);
        m_shadow->ClearToSetupPose();
        // CreateShadow centres this body on its copy, so Init puts it back below the butterfly, at
        // half scale and slightly behind.
        eng::Object& s = m_shadow->GetObject();
        s.SetLocalPosition({0.0f, -0.5f, 0.1f});
        s.SetLocalScale({0.5f, 0.5f, 0.5f});
    }
}

void ButterFlyItem::SetColor(ColorType color)
{
    Item::SetColor(color);
    if (!Light) return;
    const ItemManager* items = Ctx().Items();
    SpecialPieces::TintLight(*Light, items ? items->GetColor(color) : eng::Color{}, color, true);
}

void ButterFlyItem::SetSprite(int index)
{
    Item::SetSprite(index);
    SkeletonBody::SetSkin(m_animation, "ButterFly", m_Color);
    SkeletonBody::SetSkin(m_shadow, "ButterFly", m_Color);
    AnimationIdle();
}

// The flag is set before the active check: a butterfly that is still inactive keeps the request,
// and OnActivated starts the loop later. A flying one ignores the call.
void ButterFlyItem::AnimationIdle()
{
    if (IsFly) return;
    IsIdle = true;
    if (!GetObject().ActiveInHierarchy()) return;
    // Stops an earlier pending start, so repeated sprite changes leave one idle routine.
    StopRoutine(m_idle);
    m_idle = StartRoutine(Idle());
}

eng::Routine ButterFlyItem::Idle()
{
    // A frame late, so an Init that rests the body after setting the colour does not cancel the idle.
    co_await eng::NextFrame{};
    // IsFly is tested again because Animation_Fly may have run during the waited frame and does
    // not stop this routine; without the test the idle would replace the flight on track 0.
    if (!IsFly && m_animation) m_animation->State().SetAnimation(0, "idle", true);
}

void ButterFlyItem::OnActivated()
{
    if (IsIdle) m_idle = StartRoutine(Idle());
}

void ButterFlyItem::ResetSprite()
{
    Item::ResetSprite();
    SkeletonBody::Rest(m_animation);
}

// Animation_Stop must come first, as it clears IsFly and the poses. A butterfly with no colour
// returns after that, neither idle nor flying and with its glow off.
void ButterFlyItem::Animation_Fly()
{
    Animation_Stop();
    StopEmitter(Light);
    if (m_Color == ColorType::None) return;
    IsFly = true;
    for (eng::SkeletonRenderer* body : {m_animation, m_shadow})
        if (body) body->State().SetAnimation(0, "play", true, 2.0f);
    SkeletonBody::Show(m_shadow, true);
    if (Effect)
    {
        const ItemManager* items = Ctx().Items();
        SpecialPieces::TintLight(*Effect, items ? items->GetColor(m_Color) : eng::Color{}, m_Color, true);
    }
}

void ButterFlyItem::Animation_Stop()
{
    for (eng::SkeletonRenderer* body : {m_animation, m_shadow})
        if (body) body->ClearToSetupPose();
    StopEmitter(Effect);
    IsIdle = false;
    IsFly = false;
}

// Lays the mark's skin over the colour skin already worn. Kinds without a butterfly skin, and
// bodies that lack it, stay as they are.
void ButterFlyItem::SetLineSprite(ItemType kind)
{
    const std::string_view skin = KindTraits(kind).butterflySkin;
    if (skin.empty()) return;
    for (eng::SkeletonRenderer* body : {m_animation, m_shadow})
    {
        if (!body || !body->GetSkeleton().HasSkin(skin)) continue;
        body->GetSkeleton().AddSkin(skin);
        // Slots take their attachments from the setup pose again, so the added skin shows.
        body->GetSkeleton().SetSlotsToSetupPose();
    }
}

void ButterFlyItem::OnDeactivated()
{
    Item::OnDeactivated();
    StopAllRoutines();
    m_idle = {};
    // Clears IsIdle as well, so activation alone does not restart the idle; the next AnimationIdle
    // call does.
    Animation_Stop();
}

Item* ButterFlyItem::CreateShadow()
{
    if (!m_shadow) return nullptr;
    Item* shadow = Item::CreateShadow();
    auto* copy = shadow ? shadow->GetObject().Get<ButterFlyItem>() : nullptr;
    if (!copy) return shadow;
    // The copy hides its body and shows just the shadow, centred instead of offset as in Init.
    SkeletonBody::Show(copy->m_animation, false);
    if (copy->m_shadow)
    {
        SkeletonBody::Show(copy->m_shadow, true);
        copy->m_shadow->GetObject().SetLocalPosition({0.0f, 0.0f, 0.1f});
    }
    return shadow;
}

void ButterFlyItem::Brust(ItemCallback Complete)
{
    // The ability gets no completion: the burst completes right below, whether or not a manager
    // was there to launch the butterfly.
    if (AbilityManager* abilities = SpecialPieces::Abilities(*this))
        abilities->Ability_Butterfly(m_Board, m_Color, ItemType::None, ColorType::None);
    if (Complete) Complete();
}

bool ButterFlyItem::CheckCombine(ItemType type) { return SelectCombine(m_ItemType, type) != CombineAbility::None; }

void ButterFlyItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    SpecialPieces::Combine(*this, type, std::move(Complete));
}

} // namespace m3
