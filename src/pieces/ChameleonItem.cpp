#include "pieces/ChameleonItem.h"

#include "board/PlayContext.h"

namespace m3
{

void ChameleonItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void ChameleonItem::OnActivated() { ++Ctx().LiveCount(LiveKind::Chameleon); }

void ChameleonItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::Chameleon);
}

int ChameleonItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::Chameleon) : 0;
}

} // namespace m3
