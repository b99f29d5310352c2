#include "obstacles/WarpPanel.h"

#include "board/Board.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void WarpPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(Defence);
}

void WarpPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(true, this);
}

void WarpPanel::PlayEffect()
{
    // A quick flash of the marker shows a piece passing through.
    if (m_SpriteRender)
        GetScene().Tweens().Play(eng::Sequence()
                                     .Append(eng::AlphaTo(m_SpriteRender->GetObject(), 0.4f, 0.08f))
                                     .Append(eng::AlphaTo(m_SpriteRender->GetObject(), 1.0f, 0.12f))
                                     .SetTarget(m_SpriteRender->GetObject().Key()));
}

} // namespace m3
