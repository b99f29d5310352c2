/*
 * Shows one of several curved banners for about 1.3 seconds and then gives the whole object back
 * through onDone; Bind has to run first, because Play picks from the list it fills.
 */
#include "ui/hud/ComboText.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/widgets/ArchedText.h"

namespace m3
{

void ComboText::Bind()
{
    text_ArchedText.clear();
    // The walk stops at the first missing number: with Banner0, Banner1 and Banner3 below the
    // object the list holds two entries.
    for (int i = 0;; ++i)
    {
        eng::Object* b = GetObject().FindChild("Banner" + std::to_string(i));
        if (!b) break;
        if (!b->Get<ArchedText>()) b->Add<ArchedText>();
        text_ArchedText.push_back(b);
    }
}

void ComboText::Play(int index)
{
    for (eng::Object* b : text_ArchedText)
        b->SetActive(false);
    if (index < 0 || static_cast<std::size_t>(index) >= text_ArchedText.size())
    {
        Restore(); // nothing to show: never leave the banner out of its pool
        return;
    }
    eng::Object& banner = *text_ArchedText[static_cast<std::size_t>(index)];
    banner.SetActive(true);
    if (ArchedText* arch = banner.Get<ArchedText>()) arch->UpdateCurveMesh();
    eng::Object& o = GetObject();
    if (eng::CanvasGroup* g = o.Get<eng::CanvasGroup>()) g->alpha = 1.0f;
    o.SetLocalScale({1.0f, 1.0f, 1.0f});
    // A sequence left from an earlier showing could hand the object back in the middle of this
    // one, so it is killed first.
    o.GetScene().Tweens().KillTarget(o.Key());
    o.GetScene().Tweens().Play(eng::Sequence()
                                   .AppendInterval(1.0f)
                                   .Append(eng::AlphaTo(o, 0.0f, 0.3f))
                                   .OnComplete([this] { Restore(); })
                                   .SetTarget(o.Key()));
}

void ComboText::Restore()
{
    if (onDone) onDone(GetObject());
}

} // namespace m3
