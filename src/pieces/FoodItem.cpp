#include "pieces/FoodItem.h"

#include "board/PlayContext.h"

namespace m3
{

void FoodItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void FoodItem::OnActivated() { ++Ctx().LiveCount(LiveKind::Food); }

void FoodItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::Food);
}

int FoodItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::Food) : 0;
}

} // namespace m3
