/*
 * Bursts with its kind's break effect and skips goal reports already applied.
 */
#include "pieces/DonutItem.h"

namespace m3
{

void DonutItem::Brust(ItemCallback Complete)
{
    PlayKindBreak();
    PlainBrust(std::move(Complete));
}

void DonutItem::MissionApply()
{
    if (m_MissionApplied) return;
    Item::MissionApply();
    ReportKindGoal();
}

} // namespace m3
