/*
 * Scans the cells for a time bomb that has run out, hands it to the mission manager, then moves on
 * to the IceCream step.
 */
#include "board/TimeBombStep.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "pieces/TimeBombItem.h"

namespace m3
{

void TimeBombStep::Step_Play()
{
    // A true result ends the step here, before both the scan and the SetStep at the end.
    if (SpecialItmeStep_Before()) return;
    if (TimeBombItem::m_Count() > 0 && MissionMgr)
        for (Board* cell : MatchMgr->m_ListBoard)
        {
            board = cell;
            Item* piece = cell ? cell->GetItem() : nullptr;
            if (!piece || piece->m_ItemType != ItemType::TimeBomb) continue;
            if (static_cast<TimeBombItem*>(piece)->TimeBombCnt() > 0) continue;
            // The piece and its flag are set together, and the break keeps later bombs from
            // replacing them.
            MissionMgr->TimeBombOver = piece;
            MissionMgr->IsTimeBombOver = true;
            break;
        }
    board = nullptr;
    MatchMgr->SetStep(StepType::IceCream);
}

} // namespace m3
