/*
 * Hands the burst to the bonus bomb ability with the piece's cell, or completes at once when there
 * is no ability manager.
 */
#include "pieces/BonusBombItem.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"

namespace m3
{

void BonusBombItem::Brust(ItemCallback Complete)
{
    AbilityManager* abilities = SpecialPieces::Abilities(*this);
    if (!abilities)
    {
        if (Complete) Complete();
        return;
    }
    abilities->Ability_BonusBomb(m_Board, 1, std::move(Complete));
}

} // namespace m3
