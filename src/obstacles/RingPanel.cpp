#include "obstacles/RingPanel.h"

#include "board/Board.h"

namespace m3
{

void RingPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    m_Color = static_cast<ColorType>(def >= 1 && def <= 6 ? def : 0);
    SetSprite(def);
}

void RingPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    DamageHit(Complete);
}

} // namespace m3
