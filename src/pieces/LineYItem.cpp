#include "pieces/LineYItem.h"

#include "board/PlayContext.h"

namespace m3 {

void LineYItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
