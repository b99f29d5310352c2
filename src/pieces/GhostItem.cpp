#include "pieces/GhostItem.h"

#include "board/PlayContext.h"

namespace m3 {

void GhostItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
