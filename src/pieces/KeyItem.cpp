#include "pieces/KeyItem.h"

#include "board/PlayContext.h"
#include "obstacles/BottleCagePanel.h"

namespace m3
{

void KeyItem::Brust(ItemCallback Complete)
{
    // A key opens the bottle cages one step each; its own effect and sound belong to the piece rules.
    PlayContext& ctx = Ctx();
    if (!ctx.ListBottlePanel.empty()) BottleCagePanel::KeyBrust(ctx, m_Color, m_Board);
    PlainBrust(std::move(Complete));
}

void KeyItem::OnActivated() { ++Ctx().LiveCount(LiveKind::Key); }

void KeyItem::OnDeactivated()
{
    Item::OnDeactivated();
    --Ctx().LiveCount(LiveKind::Key);
}

int KeyItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::Key) : 0;
}

} // namespace m3
