#include "obstacles/CrackerPanel.h"

#include "board/Board.h"

namespace m3
{

void CrackerPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    m_Color = static_cast<ColorType>(def >= 1 && def <= 6 ? def : 0);
    SetSprite(def);
}

void CrackerPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    DamageHit(Complete);
}

} // namespace m3
