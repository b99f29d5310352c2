#include "obstacles/LollyCagePanel.h"

#include "board/Board.h"

namespace m3
{

void LollyCagePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void LollyCagePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    DamageHit(Complete);
}

} // namespace m3
