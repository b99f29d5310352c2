/*
 * Hands the bomb's burst, its combination and its goal report to shared ability helpers. OnCreated
 * looks up the glow that SetColor later tints, and a bomb without one skips the tint.
 */
#include "pieces/BombItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"
#include "board/PlayContext.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "pieces/ItemManager.h"

namespace m3
{

void BombItem::OnCreated()
{
    Item::OnCreated();
    eng::Object* light = SpecialPieces::FindNamed(GetObject(), "Light");
    Light = light ? light->Get<eng::ParticleEmitter>() : nullptr;
}

void BombItem::Brust(ItemCallback Complete)
{
    AbilityManager* abilities = SpecialPieces::Abilities(*this);
    // With no ability manager the bomb completes by itself, so the caller is not left waiting;
    // otherwise the completion moves on with the ability call.
    if (!abilities)
    {
        if (Complete) Complete();
        return;
    }
    abilities->Ability_Bomb(m_Board, this, 1, true, std::move(Complete));
}

bool BombItem::CheckCombine(ItemType type) { return SelectCombine(m_ItemType, type) != CombineAbility::None; }

void BombItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    SpecialPieces::Combine(*this, type, std::move(Complete));
}

void BombItem::MissionApply() { SpecialPieces::ReportMission(*this); }

void BombItem::SetColor(ColorType color)
{
    Item::SetColor(color);
    if (!Light) return;
    const ItemManager* items = Ctx().Items();
    SpecialPieces::TintLight(*Light, items ? items->GetColor(color) : eng::Color{}, color, false);
}

} // namespace m3
