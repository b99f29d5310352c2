#include "pieces/JellyBearItem.h"

#include "board/PlayContext.h"

namespace m3
{

void JellyBearItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void JellyBearItem::OnActivated() { ++Ctx().LiveCount(LiveKind::JellyBear); }

void JellyBearItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::JellyBear);
}

int JellyBearItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::JellyBear) : 0;
}

} // namespace m3
