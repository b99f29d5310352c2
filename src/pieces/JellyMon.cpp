#include "pieces/JellyMon.h"

#include "board/PlayContext.h"

namespace m3
{

void JellyMon::Brust(ItemCallback Complete) { PlainBrust(std::move(Complete)); }

void JellyMon::JellyMonDrop(Board* board) { (void)board; }

} // namespace m3
