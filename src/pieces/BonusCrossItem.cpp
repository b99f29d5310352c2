/*
 * Hands the burst to the bonus cross ability with the piece's cell, or completes at once when
 * there is no ability manager.
 */
#include "pieces/BonusCrossItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"

namespace m3
{

void BonusCrossItem::Brust(ItemCallback Complete)
{
    AbilityManager* abilities = SpecialPieces::Abilities(*this);
    if (!abilities)
    {
        if (Complete) Complete();
        return;
    }
    abilities->Ability_BonusCross(m_Board, std::move(Complete));
}

} // namespace m3
