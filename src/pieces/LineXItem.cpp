#include "pieces/LineXItem.h"

#include "board/PlayContext.h"

namespace m3 {

void LineXItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
