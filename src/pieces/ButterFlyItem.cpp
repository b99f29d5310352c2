#include "pieces/ButterFlyItem.h"

#include "board/PlayContext.h"

namespace m3 {

void ButterFlyItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
