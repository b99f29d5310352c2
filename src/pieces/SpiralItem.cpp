/*
 * Bursts spirals with their kind's break effects and skips goal reports already applied.
 */
#include "pieces/SpiralItem.h"

namespace m3
{

void SpiralItem::Brust(ItemCallback Complete)
{
    PlayKindBreak();
    PlainBrust(std::move(Complete));
}

void SpiralItem::MissionApply()
{
    if (m_MissionApplied) return;
    Item::MissionApply();
    ReportKindGoal();
}

} // namespace m3
