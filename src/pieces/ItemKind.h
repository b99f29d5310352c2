#pragma once
#include "stage/ItemType.h"

namespace m3
{

// Piece classes that cover several kinds check their kind with these.
[[nodiscard]] constexpr bool IsFoodType(ItemType t)
{
    return t >= ItemType::Misson_Food1 && t <= ItemType::Misson_Food6;
}
[[nodiscard]] constexpr bool IsLineType(ItemType t)
{
    return t == ItemType::Line_X || t == ItemType::Line_Y || t == ItemType::Line_C;
}

} // namespace m3
