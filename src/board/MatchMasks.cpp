#include "board/MatchMasks.h"

#include <algorithm>

#include "pieces/Item.h"

namespace m3
{

void MatchMasks::Take(const std::vector<Board*>& cells)
{
    for (int i = 0; i < kCells; ++i)
    {
        m_cells[static_cast<std::size_t>(i)] = static_cast<std::size_t>(i) < cells.size() ? cells[i] : nullptr;
        Read(i);
    }
    for (std::size_t y = 0; y < kHeight; ++y)
    {
        const std::uint16_t* row = &m_key[y * kWidth];
        unsigned right = 0, below = 0;
        for (std::size_t x = 0; x + 1 < kWidth; ++x)
            right |= static_cast<unsigned>(row[x] == row[x + 1]) << x;
        if (y + 1 < kHeight)
            for (std::size_t x = 0; x < kWidth; ++x)
                below |= static_cast<unsigned>(row[x] == row[x + kWidth]) << x;
        m_sameRight[y] = static_cast<std::uint16_t>(right);
        m_sameBelow[y] = static_cast<std::uint16_t>(below);
    }
    Shape();
}

void MatchMasks::Refresh(int index)
{
    if (index < 0 || index >= kCells) return;
    Read(index);
    const int x = index % kWidth, y = index / kWidth;
    Pair(index);
    if (x > 0) Pair(index - 1);
    if (y > 0) Pair(index - kWidth);
    Shape();
}

void MatchMasks::Read(int index)
{
    const auto i = static_cast<std::size_t>(index);
    const Board* b = m_cells[i];
    const Item* piece = b ? b->GetItem() : nullptr;
    m_color[i] = piece ? piece->m_Color : ColorType::None;
    m_matchPiece[i] = piece && piece->Match;
    // Board::IsRunCell's test: the cell's own marks first, the layers last.
    const bool runs = m_matchPiece[i] && !b->IsItemBrusting && !b->IsDropAnim && b->IsPanelItemMatch();
    m_key[i] = runs ? static_cast<std::uint16_t>(m_color[i]) : static_cast<std::uint16_t>(kNoRun + index);
}

void MatchMasks::Pair(int index)
{
    const int x = index % kWidth, y = index / kWidth;
    const auto i = static_cast<std::size_t>(index);
    const auto row = static_cast<std::size_t>(y);
    const auto bit = static_cast<std::uint16_t>(1u << x);
    if (x + 1 < kWidth)
        m_sameRight[row] = m_key[i] == m_key[i + 1] ? (m_sameRight[row] | bit) : (m_sameRight[row] & ~bit);
    if (y + 1 < kHeight)
        m_sameBelow[row] = m_key[i] == m_key[i + kWidth] ? (m_sameBelow[row] | bit) : (m_sameBelow[row] & ~bit);
}

void MatchMasks::Shape()
{
    m_shaped = {};
    for (std::size_t y = 0; y < kHeight; ++y)
    {
        // Across: cells x, x + 1 and x + 2 are one run where x pairs with x + 1 and x + 1 with x + 2.
        const unsigned right = m_sameRight[y];
        const unsigned across = right & right >> 1;
        m_shaped[y] |= static_cast<std::uint16_t>(across | across << 1 | across << 2);
        if (y + 1 >= kHeight) continue;
        // A square: the top pair, the left pair and the bottom pair.
        const unsigned square = right & m_sameBelow[y] & m_sameRight[y + 1];
        const auto both = static_cast<std::uint16_t>(square | square << 1);
        m_shaped[y] |= both;
        m_shaped[y + 1] |= both;
        if (y + 2 >= kHeight) continue;
        // Down: rows y, y + 1 and y + 2 where each pairs with the one below.
        const auto down = static_cast<std::uint16_t>(m_sameBelow[y] & m_sameBelow[y + 1]);
        m_shaped[y] |= down;
        m_shaped[y + 1] |= down;
        m_shaped[y + 2] |= down;
    }
}

bool MatchMasks::AnyShaped() const
{
    return std::any_of(m_shaped.begin(), m_shaped.end(), [](std::uint16_t row) { return row != 0; });
}

void MatchMasks::FindAround(int index, Around& out) const
{
    out.clear();
    if (index < 0 || index >= kCells || !m_matchPiece[static_cast<std::size_t>(index)]) return;
    // A runnable cell outside every run and square has an empty list; one that may not run itself (bursting,
    // falling, held by a layer) still gathers the runs of its colour beside it.
    if (Runnable(index) && !IsShaped(index)) return;
    const int x = index % kWidth, y = index / kWidth;
    const auto key = static_cast<std::uint16_t>(Color(index));
    Arm(out, x, y, -1, 0, key);
    Arm(out, x, y, 1, 0, key);
    if (out.size() < 2) out.clear();
    const std::size_t across = out.size();
    Arm(out, x, y, 0, -1, key);
    Arm(out, x, y, 0, 1, key);
    if (out.size() - across < 2) out.resize(across);
    // The first square; its vertical and horizontal cells may be listed already, its diagonal one never is.
    std::array<Board*, 3> square{};
    if (FirstSquare(x, y, key, square))
        for (Board* b : square)
            if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
}

bool MatchMasks::FirstSquare(int x, int y, std::uint16_t key, std::array<Board*, 3>& cells) const
{
    for (int q = 0; q < 4; ++q)
    {
        const int dx = (q == 0 || q == 2) ? 1 : -1;
        const int dy = q < 2 ? 1 : -1;
        if (Is(x, y + dy, key) && Is(x + dx, y, key) && Is(x + dx, y + dy, key))
        {
            cells = {At(x, y + dy), At(x + dx, y), At(x + dx, y + dy)};
            return true;
        }
    }
    return false;
}

} // namespace m3
