/*
 * Plays a mystery piece's burst effects and sound, and for a combination merely records the
 * partner's type.
 */
#include "pieces/MysteryItem.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "effects/ItemEffect.h"

namespace m3
{

void MysteryItem::Brust(ItemCallback Complete)
{
    // The cell turns the piece into its drawn outcome once the burst completes, instead of emptying.
    if (m_BrustEffect && m_Board)
        if (EffectManager* fx = EffectManager::Instance())
        {
            if (ItemEffect* e = fx->GetDefaultEffect())
                e->Play(m_Board->GetBoardPos(), ItemEffectType::Ring, m_Color, 1.0f);
            fx->BonusItemChangeEffect(m_Board->GetBoardPos());
        }
    if (m_BrustSound)
        if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("combo1");
    // Stands outside the effect and sound checks, because this call carries Complete onward even
    // when both are switched off.
    PlainBrust(std::move(Complete));
}

bool MysteryItem::CheckCombine(ItemType type)
{
    (void)type;
    return false;
}

void MysteryItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    // No effect or burst starts here, and Complete runs before this method returns.
    m_Conbinetype = type;
    if (Complete) Complete();
}

} // namespace m3
