#pragma once
#include "abilities/IBoardBrust.h"

namespace m3
{

// The cell operations the abilities drive, forwarded to the cell's own burst rules.
class BoardBrust final : public IBoardBrust
{
public:
    void Brust(Board& board, bool rangebrust, float delay, bool sound, bool comboscore) override;
    void CombineBrust(Board& board, ItemType partner) override;
    void JamPanelCreate(Board& board, float delay) override;
    [[nodiscard]] bool JamPanelCreateCountinue(Board& board, bool jam) override;
};

} // namespace m3
