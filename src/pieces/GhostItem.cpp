/*
 * Runs a ghost's slow idle animation, its fast burst and its shadow copy. Activation starts the
 * Idle routine, which alternates play and pause until PlayBrust or deactivation ends it. Both
 * burst paths play the animation first and then hand the completion to the same ability, telling
 * it by a flag whether a combination started it.
 */
#include "pieces/GhostItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"
#include "board/PlayContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/FrameAnimator.h"

namespace m3
{

void GhostItem::OnCreated()
{
    Item::OnCreated();
    m_animation = GetObject().GetInChildren<eng::FrameAnimator>(true);
    const eng::Object* shadow = SpecialPieces::FindNamed(GetObject(), "shadow");
    m_shadow = shadow ? shadow->Get<eng::SpriteRenderer>() : nullptr;
    m_Effect = SpecialPieces::FindNamed(GetObject(), "effect");
    // Emptied first, so points already in the list do not stay beside those found here.
    m_startPos.clear();
    if (const eng::Object* points = SpecialPieces::FindNamed(GetObject(), "startPos"))
        for (eng::Object* point : points->Children())
            m_startPos.push_back(point);
}

void GhostItem::OnActivated()
{
    IsIdle = true;
    m_idle = StartRoutine(Idle());
}

void GhostItem::OnDeactivated()
{
    Item::OnDeactivated(); // stops every routine, the idle one included
    // The idle routine has ended by now, so nothing starts the animation again after it is
    // rewound.
    Stop();
    IsIdle = false;
    m_idle = {};
}

void GhostItem::Init(Board* board, ItemType type, ColorType color)
{
    Item::Init(board, type, color);
    if (m_animation)
    {
        m_animation->GetObject().SetActive(true);
        m_animation->ResetToBeginning();
        m_animation->Pause();
    }
    if (m_shadow) m_shadow->GetObject().SetActive(false);
    if (m_Effect) m_Effect->SetActive(false);
}

void GhostItem::Brust(ItemCallback Complete)
{
    PlayBrust();
    AbilityManager* abilities = SpecialPieces::Abilities(*this);
    if (!abilities)
    {
        if (Complete) Complete();
        return;
    }
    abilities->Ability_Ghost(m_Board, std::move(Complete), false);
}

bool GhostItem::CheckCombine(ItemType type) { return SelectCombine(m_ItemType, type) != CombineAbility::None; }

void GhostItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    // Stored before the ability starts, so the partner's type is already on the piece when the
    // ability runs.
    m_Conbinetype = type;
    PlayBrust();
    AbilityManager* abilities = SpecialPieces::Abilities(*this);
    if (!abilities)
    {
        if (Complete) Complete();
        return;
    }
    abilities->Ability_Ghost(m_Board, std::move(Complete), true);
}

Item* GhostItem::CreateShadow()
{
    if (!m_shadow) return nullptr;
    Item* shadow = Item::CreateShadow();
    auto* ghost = shadow ? shadow->GetObject().Get<GhostItem>() : nullptr;
    if (!ghost) return shadow;
    // The copy shows only the shadow picture, centred and slightly behind; the animated ghost is
    // hidden.
    if (ghost->m_animation) ghost->m_animation->GetObject().SetActive(false);
    if (ghost->m_shadow)
    {
        ghost->m_shadow->GetObject().SetActive(true);
        ghost->m_shadow->GetObject().SetLocalPosition({0.0f, 0.0f, 0.1f});
    }
    return shadow;
}

// The idle must stop first: left running, it could pause the burst or set the frame rate back to
// the slow one.
void GhostItem::PlayBrust()
{
    if (m_idle)
    {
        StopRoutine(m_idle);
        m_idle = {};
        IsIdle = false;
    }
    if (m_animation)
    {
        m_animation->framerate = kBurstFramerate;
        m_animation->Play();
    }
    if (m_Effect) m_Effect->SetActive(true);
}

void GhostItem::Stop()
{
    if (m_animation)
    {
        m_animation->ResetToBeginning();
        m_animation->Pause();
    }
    if (m_Effect) m_Effect->SetActive(false);
}

// Looks at the animation's real state on each pass. A paused ghost waits 4 to 6 seconds and then
// plays for 2 to 3, which at 8 frames a second is about 16 to 24 frames. The loop has no end of
// its own and must be stopped from outside.
eng::Routine GhostItem::Idle()
{
    eng::IRandom& random = Ctx().EffectRandom();
    while (true)
    {
        if (m_animation && m_animation->IsPlaying())
        {
            co_await eng::WaitSeconds{random.Range(2.0f, 3.0f)};
            if (m_animation) m_animation->Pause();
        }
        else
        {
            co_await eng::WaitSeconds{random.Range(4.0f, 6.0f)};
            if (m_animation)
            {
                // Set on every start, since PlayBrust leaves the faster rate in the animator.
                m_animation->framerate = kIdleFramerate;
                m_animation->Play();
            }
        }
    }
}

} // namespace m3
