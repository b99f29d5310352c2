#include "obstacles/IceCreamPanel.h"

#include "board/Board.h"
#include "board/PlayContext.h"

namespace m3
{

void IceCreamPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void IceCreamPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    DamageHit(Complete);
}

void IceCreamPanel::OnActivated() { ++PlayContext::For(GetScene()).LiveCount(LiveKind::IceCream); }

void IceCreamPanel::OnDeactivated()
{
    Panel::OnDeactivated();
    --PlayContext::For(GetScene()).LiveCount(LiveKind::IceCream);
}

int IceCreamPanel::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::IceCream) : 0;
}

} // namespace m3
