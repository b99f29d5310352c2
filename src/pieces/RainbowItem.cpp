/*
 * Drives the rainbow piece: its burst is handed to the ability manager, its combinations and goal
 * report to SpecialPieces. Around that it keeps a turning aura whose speed is the only link
 * between PlayEffect or StopEffect and Update. The child parts are looked up in OnCreated, and a
 * missing one simply leaves its feature out.
 */
#include "pieces/RainbowItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"
#include "board/Board.h"
#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"

#include <cmath>

namespace m3
{

namespace
{

eng::SpriteRenderer* SpriteOn(const eng::Object& root, std::string_view child)
{
    const eng::Object* o = SpecialPieces::FindNamed(root, child);
    return o ? o->Get<eng::SpriteRenderer>() : nullptr;
}

void Show(eng::SpriteRenderer* sprite, bool on)
{
    if (sprite) sprite->GetObject().SetActive(on);
}

} // namespace

void RainbowItem::OnCreated()
{
    Item::OnCreated();
    m_AuraEffect = SpecialPieces::FindNamed(GetObject(), "aura");
    m_spriteAni1 = SpriteOn(GetObject(), "ani1");
    m_spriteAni2 = SpriteOn(GetObject(), "ani2");
    m_Effect = SpecialPieces::FindNamed(GetObject(), "effect");
}

void RainbowItem::Init(Board* board, ItemType type, ColorType color)
{
    Item::Init(board, type, color);
    GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
    Show(m_spriteAni1, true);
    Show(m_spriteAni2, true);
    // Puts the aura speed and the extra effect back to rest in case PlayEffect ran before this
    // set-up.
    StopEffect();
}

void RainbowItem::Brust(ItemCallback Complete)
{
    // A local copy for the completion to capture, so it releases this same cell without reading
    // m_Board through the piece later on.
    Board* cell = m_Board;
    if (cell) cell->IsDropAnim = true; // nothing falls into the cell while the rainbow works
    ItemCallback done = [cell, Complete = std::move(Complete)]
    {
        // Complete runs while the cell is still held; the hold ends only after it returns.
        if (Complete) Complete();
        if (cell) cell->IsDropAnim = false;
    };
    AbilityManager* abilities = SpecialPieces::Abilities(*this);
    if (!abilities)
    {
        // The hold is already set at this point, so it must be released here too or the cell would
        // stay blocked.
        done();
        return;
    }
    abilities->Ability_Rainbow(cell, std::move(done));
}

bool RainbowItem::CheckCombine(ItemType type) { return SelectCombine(m_ItemType, type) != CombineAbility::None; }

void RainbowItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    SpecialPieces::Combine(*this, type, std::move(Complete));
}

void RainbowItem::MissionApply() { SpecialPieces::ReportMission(*this); }

void RainbowItem::PlayEffect()
{
    m_AuraEffectSpeed = kAuraActionSpeed;
    if (m_Effect) m_Effect->SetActive(true);
}

void RainbowItem::StopEffect()
{
    m_AuraEffectSpeed = kAuraRestSpeed;
    if (m_Effect) m_Effect->SetActive(false);
}

Item* RainbowItem::CreateShadow()
{
    Item* shadow = Item::CreateShadow();
    if (auto* rainbow = shadow ? shadow->GetObject().Get<RainbowItem>() : nullptr)
    {
        Show(rainbow->m_spriteAni1, false);
        Show(rainbow->m_spriteAni2, false);
    }
    return shadow;
}

void RainbowItem::Update(const eng::FrameTime& time)
{
    if (!m_AuraEffect) return;
    eng::Vec3 e = m_AuraEffect->LocalEuler();
    e.z += m_AuraEffectSpeed * time.dt;
    // fmod keeps the sign, so both directions work: 370 becomes 10 and -370 becomes -10.
    if (e.z >= 360.0f || e.z <= -360.0f) e.z = std::fmod(e.z, 360.0f); // keeps the angle small over long idles
    m_AuraEffect->SetLocalEuler(e);
}

} // namespace m3
