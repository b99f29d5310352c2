#include "pieces/BonusCrossItem.h"

#include "board/PlayContext.h"

namespace m3 {

void BonusCrossItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
