#pragma once

namespace m3
{

class Item;
class ItemManager;

// The fall state of one piece: speeds carry from cell to cell of one fall.
struct ItemDrop
{
    float C_Speed = 7.4f;       // speed of a spawned piece's fall, units per second
    float E_Speed = 0.6f;       // speed of a fall of a piece that stood on the board
    float Accel = 0.0f;         // the growing acceleration step
    bool CreateDrop = false;    // this fall began with the piece's creation
    bool FirstBoardDrop = true; // on the first cell step of the fall

    void Init(const ItemManager* tuning); // the reset; defaults when tuning is null
    void Copy(const ItemDrop& other);
    // One frame's speed update for a fall step; returns the speed to move with.
    float Step(const ItemManager* tuning, bool side);
};

} // namespace m3
