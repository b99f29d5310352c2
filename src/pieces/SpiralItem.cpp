#include "pieces/SpiralItem.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"

namespace m3
{

void SpiralItem::Brust(ItemCallback Complete)
{
    // A blocker always shows its break, even when swallowed by a special that silenced the pieces it took.
    if (m_Board)
        if (EffectManager* fx = EffectManager::Instance()) fx->SpiralEffect(m_Board->GetBoardPos());
    if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("spiral_destroy");
    PlainBrust(std::move(Complete));
}

void SpiralItem::MissionApply()
{
    if (m_MissionApplied) return;
    Item::MissionApply();
    if (MissionManager* missions = Ctx().Missions())
        missions->MissionApply(GetObject(), MissionType::OrderN, MissionKind::Spiral);
}

} // namespace m3
