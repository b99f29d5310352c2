/*
 * Starts the row ability from the piece's cell in its colour.
 */
#include "pieces/LineXItem.h"

#include "abilities/AbilityManager.h"

namespace m3
{

void LineXItem::Shoot(AbilityManager& abilities) { abilities.Ability_LineX(m_Board, m_Color); }

} // namespace m3
