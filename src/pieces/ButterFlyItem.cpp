#include "pieces/ButterFlyItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"

namespace m3
{

void ButterFlyItem::Brust(ItemCallback Complete)
{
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
