#include "pieces/KeyItem.h"

#include "board/PlayContext.h"

namespace m3
{

void KeyItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void KeyItem::OnActivated() { ++Ctx().LiveCount(LiveKind::Key); }

void KeyItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::Key);
}

int KeyItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::Key) : 0;
}

} // namespace m3
