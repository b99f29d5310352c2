#include "pieces/RainbowItem.h"

#include "board/PlayContext.h"

namespace m3 {

void RainbowItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
