// Match finding around one cell: lines and squares of one colour.
#include "board/Board.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "obstacles/BottleCagePanel.h"
#include "obstacles/ConveyerBeltPanel.h"
#include "obstacles/CreatorPanel.h"
#include "obstacles/JamPanel.h"
#include "obstacles/PanelManager.h"
#include "obstacles/RingPanel.h"
#include "obstacles/StelePanel.h"
#include "pieces/FoodItem.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "stage/Stage.h"

namespace m3
{

// ---- Matches -------------------------------------------------------------------------------------------------

bool Board::IsRunCell(ColorType color) const
{
    // The same test as IsNowItemMatch() with the flags, cheapest first: most neighbours differ in colour, and each
    // look at the piece goes through the scene, so it is looked at once.
    if (IsItemBrusting || IsDropAnim) return false;
    const Item* i = GetItem();
    return i && i->m_Color == color && i->Match && IsPanelItemMatch();
}

void Board::FindMatchesHorizontal(std::vector<Board*>& list) const
{
    list.clear();
    const Item* i = GetItem();
    if (!i) return;
    for (Board* b = Left(); b && b->IsRunCell(i->m_Color); b = b->Left())
        list.push_back(b);
    for (Board* b = Right(); b && b->IsRunCell(i->m_Color); b = b->Right())
        list.push_back(b);
    if (list.size() < 2) list.clear();
}

void Board::FindMatchesVertical(std::vector<Board*>& list) const
{
    list.clear();
    const Item* i = GetItem();
    if (!i) return;
    for (Board* b = Top(); b && b->IsRunCell(i->m_Color); b = b->Top())
        list.push_back(b);
    for (Board* b = Bottom(); b && b->IsRunCell(i->m_Color); b = b->Bottom())
        list.push_back(b);
    if (list.size() < 2) list.clear();
}

// Quadrants: 0 bottom-right, 1 bottom-left, 2 top-right, 3 top-left; cells: vertical, horizontal, diagonal.
void Board::Apply2X2(ColorType color, int quadrant, std::vector<Board*>& list, bool& found) const
{
    if (found) return;
    const int dx = (quadrant == 0 || quadrant == 2) ? 1 : -1;
    const int dy = quadrant < 2 ? 1 : -1;
    Board* v = At(X, Y + dy);
    Board* h = At(X + dx, Y);
    Board* d = At(X + dx, Y + dy);
    if (v && h && d && v->IsRunCell(color) && h->IsRunCell(color) && d->IsRunCell(color))
    {
        list = {v, h, d};
        found = true;
    }
}

bool Board::FindMatches2X2(ColorType color, std::vector<Board*>& list) const
{
    list.clear();
    bool found = false;
    for (int q = 0; q < 4; ++q)
        Apply2X2(color, q, list, found);
    return found;
}

bool Board::FindMatches2X2(ColorType color, SQR_DIR exception, std::vector<Board*>& list) const
{
    list.clear();
    bool found = false;
    switch (exception)
    {
    case SQR_DIR::TOP:
        Apply2X2(color, 0, list, found), Apply2X2(color, 1, list, found);
        break;
    case SQR_DIR::BOTTOM:
        Apply2X2(color, 2, list, found), Apply2X2(color, 3, list, found);
        break;
    case SQR_DIR::LEFT:
        Apply2X2(color, 0, list, found), Apply2X2(color, 2, list, found);
        break;
    case SQR_DIR::RIGHT:
        Apply2X2(color, 1, list, found), Apply2X2(color, 3, list, found);
        break;
    default:
        break;
    }
    return found;
}

// The runs across and down, then the first square, each cell once: the same list as the three searches above give
// in turn, with each of the eight neighbours looked at no more than once.
const std::vector<Board*>& Board::FindMatchesAround()
{
    MatchItemList.clear();
    const Item* i = GetItem();
    if (!i || !i->Match || !m_matchMgr) return MatchItemList;
    const ColorType color = i->m_Color;
    const std::vector<Board*>& cells = m_matchMgr->m_ListBoard;
    auto at = [&](int x, int y) -> Board*
    {
        if (x < 0 || y < 0 || x >= MatchDefine::MaxX || y >= MatchDefine::MaxY) return nullptr;
        const auto index = static_cast<std::size_t>(x + MatchDefine::MaxX * y);
        return index < cells.size() ? cells[index] : nullptr;
    };
    // 0 not looked at yet, 1 a run cell, 2 not; by (dx + 1) + 3 * (dy + 1).
    std::array<std::uint8_t, 9> near{};
    auto runs = [&](int dx, int dy)
    {
        std::uint8_t& known = near[static_cast<std::size_t>(dx + 1 + 3 * (dy + 1))];
        if (known == 0)
        {
            const Board* b = at(X + dx, Y + dy);
            known = b && b->IsRunCell(color) ? 1 : 2;
        }
        return known == 1;
    };
    // One arm: the neighbour at (dx, dy) and the cells beyond it while they run.
    auto arm = [&](int dx, int dy)
    {
        if (!runs(dx, dy)) return;
        MatchItemList.push_back(at(X + dx, Y + dy));
        for (int x = X + 2 * dx, y = Y + 2 * dy;; x += dx, y += dy)
        {
            Board* b = at(x, y);
            if (!b || !b->IsRunCell(color)) break;
            MatchItemList.push_back(b);
        }
    };
    arm(-1, 0);
    arm(1, 0);
    if (MatchItemList.size() < 2) MatchItemList.clear();
    const std::size_t across = MatchItemList.size();
    arm(0, -1);
    arm(0, 1);
    if (MatchItemList.size() - across < 2) MatchItemList.resize(across);
    // Quadrants as in Apply2X2; the runs across and down never hold a diagonal cell, nor the square's two others
    // more than once, so only those already listed are skipped.
    for (int q = 0; q < 4; ++q)
    {
        const int dx = (q == 0 || q == 2) ? 1 : -1;
        const int dy = q < 2 ? 1 : -1;
        if (!runs(0, dy) || !runs(dx, 0) || !runs(dx, dy)) continue;
        for (Board* b : {at(X, Y + dy), at(X + dx, Y), at(X + dx, Y + dy)})
            if (std::find(MatchItemList.begin(), MatchItemList.end(), b) == MatchItemList.end())
                MatchItemList.push_back(b);
        break;
    }
    return MatchItemList;
}

void Board::FindMatches_Dir_Recursive(SQR_DIR dir, ColorType color, std::vector<Board*>& out) const
{
    for (Board* b = (*this)[dir]; b; b = (*b)[dir])
    {
        const Item* i = b->GetItem();
        if (!i || !b->IsNowItemMatch() || i->m_Color != color) break;
        out.push_back(b);
    }
}

} // namespace m3
