#include "obstacles/StelePanel.h"

#include "board/Board.h"

namespace m3
{

void StelePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    m_SteleBoards.clear();
}

void StelePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    DamageHit(Complete);
}

void StelePanel::SetSteleBoards(int shape)
{
    m_SteleBoards.clear();
    if (!m_Board) return;
    m_SteleBoards.push_back(m_Board);
    auto add = [&](Board* b)
    {
        if (b) m_SteleBoards.push_back(b);
    };
    switch (shape)
    {
    case 2:
        add(m_Board->Right());
        break;
    case 3:
        add(m_Board->Bottom());
        break;
    case 4:
        add(m_Board->Right());
        add(m_Board->Bottom());
        add(m_Board->BottomRight());
        break;
    default:
        break;
    }
}

} // namespace m3
