/*
 * Joins the line pieces to the ability system: a burst hands over to the kind's own Shoot, while
 * combinations and the goal report go through SpecialPieces. The glow is looked up in OnCreated,
 * tinted with the piece's colour in SetColor and switched off on shadows.
 */
#include "pieces/LineItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"
#include "board/PlayContext.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "pieces/ItemManager.h"

namespace m3
{

void LineItem::OnCreated()
{
    Item::OnCreated();
    eng::Object* light = SpecialPieces::FindNamed(GetObject(), "Light");
    Light = light ? light->Get<eng::ParticleEmitter>() : nullptr;
}

void LineItem::Brust(ItemCallback Complete)
{
    // The cell finishes its own burst while the shot runs on by itself.
    if (AbilityManager* abilities = SpecialPieces::Abilities(*this)) Shoot(*abilities);
    // Runs even when no ability manager was found, so a burst without a shot still finishes.
    if (Complete) Complete();
}

bool LineItem::CheckCombine(ItemType type) { return SelectCombine(m_ItemType, type) != CombineAbility::None; }

void LineItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    SpecialPieces::Combine(*this, type, std::move(Complete));
}

void LineItem::MissionApply() { SpecialPieces::ReportMission(*this); }

void LineItem::SetColor(ColorType color)
{
    Item::SetColor(color);
    if (!Light) return;
    const ItemManager* items = Ctx().Items();
    SpecialPieces::TintLight(*Light, items ? items->GetColor(color) : eng::Color{}, color, true);
}

Item* LineItem::CreateShadow()
{
    Item* shadow = Item::CreateShadow();
    // The glow switched off is the shadow's own, reached through its LineItem component; a null
    // shadow skips this and is returned as it is.
    if (auto* line = shadow ? shadow->GetObject().Get<LineItem>() : nullptr; line && line->Light)
        if (line->Light->GetObject().ActiveSelf()) line->Light->GetObject().SetActive(false);
    return shadow;
}

} // namespace m3
