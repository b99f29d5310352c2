/*
 * Builds the colour tween that the looping base repeats, writing to whichever target the object
 * has at that moment.
 */
#include "ui/widgets/ColorAnimator.h"

#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace m3
{

eng::IColorTarget* ColorAnimator::Target() const
{
    if (auto* sprite = GetObject().Get<eng::SpriteRenderer>()) return sprite;
    return GetObject().Get<eng::Graphic>();
}

eng::Tween ColorAnimator::MakeTween()
{
    if (eng::IColorTarget* target = Target()) target->SetColor(from);
    return eng::Leaf(
        m_duration, [] { return -1.0f; },
        [this](float e)
        {
            // Looked up on each update, so a missing target is skipped; from.r 0.2 and to.r 1.0
            // give 0.6 at e = 0.5.
            if (eng::IColorTarget* target = Target())
                target->SetColor({from.r + (to.r - from.r) * e, from.g + (to.g - from.g) * e,
                                  from.b + (to.b - from.b) * e, from.a + (to.a - from.a) * e});
        });
}

} // namespace m3
