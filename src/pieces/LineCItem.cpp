#include "pieces/LineCItem.h"

#include "board/PlayContext.h"

namespace m3 {

void LineCItem::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

} // namespace m3
