/*
 * Answers hits with false and sets up a mask: OnCreated finds it, and Init places it once
 * Panel::Init has run.
 */
#include "obstacles/EmptyPanel.h"

#include "board/Board.h"

namespace m3
{

void EmptyPanel::OnCreated()
{
    Panel::OnCreated();
    m_Mask = FindMask();
}

void EmptyPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    PlaceCornerMask(m_Mask);
}

void EmptyPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

} // namespace m3
