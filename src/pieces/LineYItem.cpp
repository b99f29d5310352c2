#include "pieces/LineYItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"
#include "board/PlayContext.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "pieces/ItemManager.h"

namespace m3
{

void LineYItem::OnCreated()
{
    Item::OnCreated();
    eng::Object* light = SpecialPieces::FindPart(GetObject(), "Light");
    Light = light ? light->Get<eng::ParticleEmitter>() : nullptr;
}

void LineYItem::Brust(ItemCallback Complete)
{
    // The cell finishes its own burst while the shot runs on by itself.
    if (AbilityManager* abilities = SpecialPieces::Abilities(*this)) abilities->Ability_LineY(m_Board, m_Color);
    if (Complete) Complete();
}

bool LineYItem::CheckCombine(ItemType type) { return SelectCombine(m_ItemType, type) != CombineAbility::None; }

void LineYItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    SpecialPieces::Combine(*this, type, std::move(Complete));
}

void LineYItem::MissionApply() { SpecialPieces::ReportMission(*this); }

void LineYItem::SetColor(ColorType color)
{
    Item::SetColor(color);
    if (!Light) return;
    const ItemManager* items = Ctx().Items();
    SpecialPieces::TintLight(*Light, items ? items->GetColor(color) : eng::Color{}, color, true);
}

Item* LineYItem::CreateShadow()
{
    Item* shadow = Item::CreateShadow();
    if (auto* line = shadow ? shadow->GetObject().Get<LineYItem>() : nullptr; line && line->Light)
        if (line->Light->GetObject().ActiveSelf()) line->Light->GetObject().SetActive(false);
    return shadow;
}

} // namespace m3
