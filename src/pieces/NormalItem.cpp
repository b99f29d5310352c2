#include "pieces/NormalItem.h"

#include "board/PlayContext.h"

namespace m3 {

void NormalItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void NormalItem::CombineBrust(ItemType type, ItemCallback Complete)
{
    m_Conbinetype = type;
    if (Complete) Complete();
}

} // namespace m3
