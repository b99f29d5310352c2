#include "pieces/MysteryItem.h"

#include "board/PlayContext.h"

namespace m3
{

void MysteryItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void MysteryItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    m_Conbinetype = type;
    if (Complete) Complete();
}

void MysteryItem::OnActivated() { ++Ctx().LiveCount(LiveKind::Mystery); }

void MysteryItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::Mystery);
}

int MysteryItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::Mystery) : 0;
}

} // namespace m3
