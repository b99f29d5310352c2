/*
 * Bursts a plain coloured piece, works out its score and reports it to the goal of its colour.
 * Brust treats effect and sound as separate options, while CombineBrust only records the partner
 * type and completes.
 */
#include "pieces/NormalItem.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"

namespace m3
{

int NormalItem::GetDestoryScore(bool combo)
{
    if (!m_BrustScore) return 0; // a piece swallowed by a special scores nothing of its own
    const MatchManager* mm = Ctx().Match();
    // For example, a DestoryScore of 10 with ComboCnt 3 gives 30; without a combo or a
    // MatchManager it stays 10.
    return combo && mm ? DestoryScore * mm->ComboCnt : DestoryScore;
}

void NormalItem::Brust(ItemCallback Complete)
{
    if (m_BrustEffect && m_Board)
        if (EffectManager* effects = EffectManager::Instance()) effects->PieceEffect(m_Board->GetBoardPos(), m_Color);
    if (m_BrustSound)
        if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("combo1");
    PlainBrust(std::move(Complete));
}

void NormalItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    m_Conbinetype = type;
    if (Complete) Complete();
}

void NormalItem::MissionApply()
{
    if (m_MissionApplied) return;
    Item::MissionApply();
    // The colour number is cast straight to MissionKind, so 1 to 6 must mean the same colours in
    // both enums.
    const int c = static_cast<int>(m_Color);
    if (c < 1 || c > 6) return; // a colourless piece counts for nothing
    if (MissionManager* missions = Ctx().Missions())
        missions->MissionApply(GetObject(), MissionType::OrderN, static_cast<MissionKind>(c));
}

} // namespace m3
