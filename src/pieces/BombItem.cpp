#include "pieces/BombItem.h"

#include "board/PlayContext.h"

namespace m3 {

void BombItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
