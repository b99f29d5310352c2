#pragma once
#include <vector>

#include "board/Board.h"
#include "board/SQR_DIR.h"

namespace m3
{

// The opposite neighbour direction; NONE for the diagonals and NONE.
[[nodiscard]] constexpr SQR_DIR Opposite(SQR_DIR d)
{
    switch (d)
    {
    case SQR_DIR::TOP:
        return SQR_DIR::BOTTOM;
    case SQR_DIR::BOTTOM:
        return SQR_DIR::TOP;
    case SQR_DIR::LEFT:
        return SQR_DIR::RIGHT;
    case SQR_DIR::RIGHT:
        return SQR_DIR::LEFT;
    default:
        return SQR_DIR::NONE;
    }
}

// The pieces of one colour running from a cell in the two directions of one line, leaving out the side a piece
// would come from (`exception`). The move searches of the shuffle and the hint both ask it.
inline void Runs(const Board* n, ColorType color, SQR_DIR a, SQR_DIR b, SQR_DIR exception, std::vector<Board*>& out)
{
    out.clear();
    if (a != exception) n->FindMatches_Dir_Recursive(a, color, out);
    if (b != exception) n->FindMatches_Dir_Recursive(b, color, out);
}

} // namespace m3
