#include "obstacles/MagicColorPanel.h"

#include "board/Board.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void MagicColorPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

void MagicColorPanel::PlayEffect()
{
    // A short pulse of the tile stands in for the shine effect.
    if (eng::Object* sprite = SpriteObject())
        GetScene().Tweens().Play(eng::Sequence()
                                     .Append(eng::ScaleTo(*sprite, 1.15f, 0.1f).SetEase(eng::Ease::OutQuad))
                                     .Append(eng::ScaleTo(*sprite, 1.0f, 0.1f).SetEase(eng::Ease::InQuad))
                                     .SetTarget(sprite->Key()));
}

} // namespace m3
