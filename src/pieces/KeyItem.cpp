#include "pieces/KeyItem.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "effects/ItemEffect.h"
#include "obstacles/BottleCagePanel.h"

namespace m3
{

void KeyItem::Brust(ItemCallback Complete)
{
    PlayContext& ctx = Ctx();
    if (!ctx.ListBottlePanel.empty())
    {
        // Each cage on the board gets a key of this colour flying in; the cage side cleans up its flights.
        BottleCagePanel::KeyBrust(ctx, m_Color, m_Board);
    }
    else if (m_BrustEffect && m_Board)
    {
        if (EffectManager* fx = EffectManager::Instance())
            if (ItemEffect* e = fx->GetDefaultEffect())
                e->Play(m_Board->GetBoardPos(), ItemEffectType::Shine, m_Color, 1.0f);
    }
    if (m_BrustSound)
        if (const MatchManager* mm = ctx.Match()) mm->PlayEffectSound("combo1");
    PlainBrust(std::move(Complete));
}

} // namespace m3
