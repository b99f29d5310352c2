/*
 * Starts the cross ability from the piece's cell in its colour.
 */
#include "pieces/LineCItem.h"

#include "abilities/AbilityManager.h"

namespace m3
{

void LineCItem::Shoot(AbilityManager& abilities) { abilities.Ability_Cross(m_Board, m_Color); }

} // namespace m3
