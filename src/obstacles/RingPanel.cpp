/*
 * Takes its colour at Init and answers a hit by starting a routine that puts a line piece on the
 * cell. The callback therefore runs without waiting for the new piece.
 */
#include "obstacles/RingPanel.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"

namespace m3
{

void RingPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    m_Color = SetColorSprite(def);
}

void RingPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    // The cell runs the routine: it outlives the ring, which leaves the board at the routine's end.
    if (m_Board) m_Board->StartRoutine(Co_Ring(arroundRoot));
    if (Complete) Complete(true, this);
}

eng::Routine RingPanel::Co_Ring(Board* root)
{
    Board* cell = m_Board;
    cell->IsItemBrusting = true;
    if (root) cell->ItemDrop(root, false);
    // The drop has to finish first, or the new piece would be made while the cell is still
    // animating.
    co_await eng::WaitWhile{[cell] { return cell->IsDropAnim; }};
    if (EffectManager* fx = Effects()) fx->ItemChangeEffect(cell->GetBoardPos());
    PlaySound("tm");
    const ItemType line = Ctx().Random().Range(0, 2) == 0 ? ItemType::Line_X : ItemType::Line_Y;
    cell->GenItem(line, m_Color, false, false, false);
    if (MatchManager* mm = Ctx().Match()) mm->ScoreTextShow(DestoryScore, cell, m_Color);
    cell->IsMatchingCheck = true;
    cell->IsItemBrusting = false;
    // This comes last because the score and colour used above are read from the panel.
    cell->PanelDestroy(this);
}

} // namespace m3
