#include "pieces/LineXItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"
#include "board/PlayContext.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "pieces/ItemManager.h"

namespace m3
{

void LineXItem::OnCreated()
{
    Item::OnCreated();
    eng::Object* light = SpecialPieces::FindPart(GetObject(), "Light");
    Light = light ? light->Get<eng::ParticleEmitter>() : nullptr;
}

void LineXItem::Brust(ItemCallback Complete)
{
    // The cell finishes its own burst while the shot runs on by itself.
    if (AbilityManager* abilities = SpecialPieces::Abilities(*this)) abilities->Ability_LineX(m_Board, m_Color);
    if (Complete) Complete();
}

bool LineXItem::CheckCombine(ItemType type) { return SelectCombine(m_ItemType, type) != CombineAbility::None; }

void LineXItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    SpecialPieces::Combine(*this, type, std::move(Complete));
}

void LineXItem::MissionApply() { SpecialPieces::ReportMission(*this); }

void LineXItem::SetColor(ColorType color)
{
    Item::SetColor(color);
    if (!Light) return;
    const ItemManager* items = Ctx().Items();
    SpecialPieces::TintLight(*Light, items ? items->GetColor(color) : eng::Color{}, color, true);
}

Item* LineXItem::CreateShadow()
{
    Item* shadow = Item::CreateShadow();
    if (auto* line = shadow ? shadow->GetObject().Get<LineXItem>() : nullptr; line && line->Light)
        if (line->Light->GetObject().ActiveSelf()) line->Light->GetObject().SetActive(false);
    return shadow;
}

} // namespace m3
