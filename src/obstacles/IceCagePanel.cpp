#include "obstacles/IceCagePanel.h"

#include "board/Board.h"

namespace m3
{

void IceCagePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void IceCagePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    DamageHit(Complete);
}

} // namespace m3
