#include "pieces/BonusBombItem.h"

#include "board/PlayContext.h"

namespace m3 {

void BonusBombItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
