/*
 * Hands every call straight to the given cell with its arguments and result unchanged; it keeps no
 * state, so timing, busy marks and conditions are all decided in Board.
 */
#include "board/BoardBrust.h"

#include "board/Board.h"

namespace m3
{

void BoardBrust::Brust(Board& board, bool rangebrust, float delay, bool sound, bool comboscore)
{
    board.Brust(rangebrust, delay, sound, comboscore);
}

void BoardBrust::CombineBrust(Board& board, ItemType partner) { board.CombineBrust(partner); }

void BoardBrust::JamPanelCreate(Board& board, float delay) { board.JamPanelCreate(delay); }

bool BoardBrust::JamPanelCreateCountinue(Board& board, bool jam) { return board.JamPanelCreateCountinue(jam); }

} // namespace m3
