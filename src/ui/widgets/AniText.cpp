/*
 * Runs the popup as one tween sequence under the object's key, so Play can restart it and
 * OnDeactivated can cancel it before Restore is called.
 */
#include "ui/widgets/AniText.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/UiText.h"

namespace m3
{

void AniText::Play()
{
    if (!Text) Text = GetObject().Get<eng::UiText>();
    eng::Object& o = GetObject();
    o.SetLocalScale({1.0f, 1.0f, 1.0f});
    eng::TweenRunner& tweens = GetScene().Tweens();
    tweens.KillTarget(o.Key());
    if (!Text)
    {
        // Without a label the same 1.3 s still pass before Restore.
        tweens.Play(eng::Sequence().AppendInterval(kHold + kFade).OnComplete([this] { Restore(); }).SetTarget(o.Key()));
        return;
    }
    Text->color.a = 1.0f;
    eng::Object& label = Text->GetObject();
    // A label on another object has its own key, which the kill above does not cover.
    if (&label != &o) tweens.KillTarget(label.Key());
    tweens.Play(eng::Sequence()
                    .AppendInterval(kHold)
                    .Append(eng::AlphaTo(label, 0.0f, kFade))
                    .OnComplete([this] { Restore(); })
                    .SetTarget(o.Key()));
}

void AniText::OnDeactivated()
{
    eng::TweenRunner& tweens = GetScene().Tweens();
    tweens.KillTarget(GetObject().Key());
    if (Text) tweens.KillTarget(Text->GetObject().Key());
}

} // namespace m3
