/*
 * Plays a banner's pop-in, hold and fade as one sequence and then calls onDone with the object, so
 * that its owner can take it back.
 */
#include "ui/hud/HudBanner.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace m3
{

void HudBanner::Play()
{
    eng::Object& o = GetObject();
    eng::Scene& scene = o.GetScene();
    // The last run faded to alpha 0, so alpha and scale are reset below; the old sequence goes
    // first so that it cannot write over them.
    scene.Tweens().KillTarget(o.Key());
    if (eng::CanvasGroup* g = o.Get<eng::CanvasGroup>()) g->alpha = 1.0f;
    o.SetLocalScale({0.2f, 0.2f, 1.0f});
    eng::Object* self = &o;
    scene.Tweens().Play(eng::Sequence()
                            .Append(eng::ScaleTo(o, 1.0f, 0.3f).SetEase(eng::Ease::OutBack))
                            .AppendInterval(hold)
                            .Append(eng::AlphaTo(o, 0.0f, 0.3f))
                            .OnComplete(
                                [this, self]
                                {
                                    if (onDone) onDone(*self);
                                })
                            .SetTarget(o.Key()));
}

} // namespace m3
