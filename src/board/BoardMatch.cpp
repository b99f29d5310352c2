// Match finding around one cell: lines and squares of one colour.
#include "board/Board.h"

#include <algorithm>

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
    const Item* i = GetItem();
    return i && IsNowItemMatch() && !IsItemBrusting && !IsDropAnim && i->m_Color == color;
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

const std::vector<Board*>& Board::FindMatchesAround()
{
    MatchItemList.clear();
    const Item* i = GetItem();
    if (!i || !i->Match) return MatchItemList;
    auto addOnce = [&](Board* b)
    {
        if (std::find(MatchItemList.begin(), MatchItemList.end(), b) == MatchItemList.end()) MatchItemList.push_back(b);
    };
    FindMatchesHorizontal(TempList);
    for (Board* b : TempList)
        addOnce(b);
    FindMatchesVertical(TempList);
    for (Board* b : TempList)
        addOnce(b);
    if (FindMatches2X2(i->m_Color, TempList))
        for (Board* b : TempList)
            addOnce(b);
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
