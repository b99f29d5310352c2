#pragma once
#include "stage/ItemType.h"

namespace m3
{

class Board;

// The cell operations an ability drives: a hit on a cell, the partner release of a combination, and jam. The
// game forwards them to the cell's own burst rules; tests record them with the time they arrive.
class IBoardBrust
{
public:
    virtual ~IBoardBrust() = default;
    // Bursts the cell's piece, or hits its layers when the piece cannot burst now; delay in seconds.
    virtual void Brust(Board& board, bool rangebrust, float delay, bool sound, bool comboscore) = 0;
    // The combination burst of the cell's piece with a partner kind; None lets it burst without an ability.
    virtual void CombineBrust(Board& board, ItemType partner) = 0;
    // Jam on the cell after delay seconds, when it can take jam and has none.
    virtual void JamPanelCreate(Board& board, float delay) = 0;
    // One step of a jam trail: false ends the trail (always false when jam is false).
    [[nodiscard]] virtual bool JamPanelCreateCountinue(Board& board, bool jam) = 0;
};

} // namespace m3
