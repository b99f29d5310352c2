#include "pieces/DonutItem.h"

#include "board/PlayContext.h"

namespace m3
{

void DonutItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void DonutItem::OnActivated() { ++Ctx().LiveCount(LiveKind::Donut); }

void DonutItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::Donut);
}

int DonutItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::Donut) : 0;
}

} // namespace m3
