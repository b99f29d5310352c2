/*
 * Shows the picture for the stage's defence and answers hits with false, leaving the layer
 * unchanged.
 */
#include "obstacles/FixedPanel.h"

#include "board/Board.h"

namespace m3
{

void FixedPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void FixedPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

} // namespace m3
