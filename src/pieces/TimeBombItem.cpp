#include "pieces/TimeBombItem.h"

#include "board/PlayContext.h"

namespace m3
{

void TimeBombItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void TimeBombItem::OnActivated() { ++Ctx().LiveCount(LiveKind::TimeBomb); }

void TimeBombItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::TimeBomb);
}

int TimeBombItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::TimeBomb) : 0;
}

} // namespace m3
