/*
 * Starts the column ability from the piece's cell in its colour.
 */
#include "pieces/LineYItem.h"

#include "abilities/AbilityManager.h"

namespace m3
{

void LineYItem::Shoot(AbilityManager& abilities) { abilities.Ability_LineY(m_Board, m_Color); }

} // namespace m3
