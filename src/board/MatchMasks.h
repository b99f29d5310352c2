#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "stage/ColorType.h"
#include "stage/MatchDefine.h"

namespace m3
{

// What the match searches need of every cell of the board, read once, with the runs of three across and down and
// the two-by-two squares of the whole board found by shifts and ANDs on one row of bits each. A cell outside all of
// them needs no look at its neighbours, which on a board at rest is nearly every cell; the others walk the kept
// copy of the board, never the pieces themselves.
class MatchMasks
{
public:
    static constexpr int kWidth = MatchDefine::MaxX;
    static constexpr int kHeight = MatchDefine::MaxY;
    static constexpr int kCells = kWidth * kHeight;
    // A cell's list: at most the rest of its row, the rest of its column and a square's diagonal cell.
    using Around = CellList<(kWidth - 1) + (kHeight - 1) + 1>;

    // Reads every cell: cells[x + 9·y], a missing or null one as a hole.
    void Take(const std::vector<Board*>& cells);
    // Reads one cell again after its piece has changed (a new colour, a piece put in or taken out, a mark set).
    void Refresh(int index);

    [[nodiscard]] Board* Cell(int index) const { return m_cells[static_cast<std::size_t>(index)]; }
    // The piece may run now: the test of Board::IsRunCell, less the colour.
    [[nodiscard]] bool Runnable(int index) const { return m_key[static_cast<std::size_t>(index)] < kNoRun; }
    // The colour of the cell's piece (None without one).
    [[nodiscard]] ColorType Color(int index) const { return m_color[static_cast<std::size_t>(index)]; }
    // A runnable cell in a run of three or more across or down, or in a square, of its own colour.
    [[nodiscard]] bool IsShaped(int index) const
    {
        return (m_shaped[static_cast<std::size_t>(index / kWidth)] >> (index % kWidth) & 1u) != 0;
    }
    [[nodiscard]] bool AnyShaped() const;

    // The runs through (x, y) of pieces of the colour, the cell itself not looked at: across (left arm nearest
    // first, then the right arm) when it holds two or more, down (the upper arm, then the lower) likewise, and the
    // first square (quadrants bottom-right, bottom-left, top-right, top-left; its vertical, horizontal and diagonal
    // cell). The lists are cleared first.
    template <class List> void Runs(int x, int y, ColorType color, List& across, List& down, List& square) const
    {
        across.clear();
        down.clear();
        square.clear();
        const auto key = static_cast<std::uint16_t>(color);
        Arm(across, x, y, -1, 0, key);
        Arm(across, x, y, 1, 0, key);
        if (across.size() < 2) across.clear();
        Arm(down, x, y, 0, -1, key);
        Arm(down, x, y, 0, 1, key);
        if (down.size() < 2) down.clear();
        std::array<Board*, 3> cells{};
        if (FirstSquare(x, y, key, cells))
            for (Board* b : cells)
                square.push_back(b);
    }

    // The list Board::FindMatchesAround gives for the cell, from the kept copy: the run across, the run down, then
    // the cells of the first square not listed yet.
    void FindAround(int index, Around& out) const;

private:
    // The key of a cell that may not run: above every colour, so that it equals none.
    static constexpr std::uint16_t kNoRun = 0x100;
    std::array<Board*, kCells> m_cells{};
    std::array<std::uint16_t, kCells> m_key{}; // a runnable cell's colour; kNoRun + index for the others
    std::array<ColorType, kCells> m_color{};
    std::array<bool, kCells> m_matchPiece{}; // holds a piece that matches at all (the own test of the search)
    // Bit x of row y: the cell and its right neighbour (m_sameRight) or the one below (m_sameBelow) run together.
    std::array<std::uint16_t, kHeight> m_sameRight{};
    std::array<std::uint16_t, kHeight> m_sameBelow{};
    std::array<std::uint16_t, kHeight> m_shaped{}; // bit x of row y: IsShaped

    [[nodiscard]] bool Is(int x, int y, std::uint16_t key) const
    {
        return x >= 0 && y >= 0 && x < kWidth && y < kHeight && m_key[static_cast<std::size_t>(x + kWidth * y)] == key;
    }
    [[nodiscard]] Board* At(int x, int y) const { return m_cells[static_cast<std::size_t>(x + kWidth * y)]; }
    // The cells after (x, y) toward (dx, dy) while they hold the key, nearest first.
    template <class List> void Arm(List& out, int x, int y, int dx, int dy, std::uint16_t key) const
    {
        for (x += dx, y += dy; Is(x, y, key); x += dx, y += dy)
            out.push_back(At(x, y));
    }
    // The first square by (x, y) of cells holding the key, quadrants bottom-right, bottom-left, top-right, top-left:
    // its vertical, horizontal and diagonal cell. False when there is none.
    bool FirstSquare(int x, int y, std::uint16_t key, std::array<Board*, 3>& cells) const;
    void Read(int index);
    void Pair(int index); // the two same-bits to the right of and below the cell
    void Shape();
};

} // namespace m3
