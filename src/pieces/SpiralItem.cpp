#include "pieces/SpiralItem.h"

#include "board/PlayContext.h"

namespace m3
{

void SpiralItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void SpiralItem::OnActivated() { ++Ctx().LiveCount(LiveKind::Spiral); }

void SpiralItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::Spiral);
}

int SpiralItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::Spiral) : 0;
}

} // namespace m3
