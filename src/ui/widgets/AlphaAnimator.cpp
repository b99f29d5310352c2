#include "ui/widgets/AlphaAnimator.h"

#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace m3
{

eng::IColorTarget* AlphaAnimator::Target() const
{
    if (auto* sprite = GetObject().Get<eng::SpriteRenderer>()) return sprite;
    return GetObject().Get<eng::Graphic>();
}

eng::Tween AlphaAnimator::MakeTween()
{
    const auto setAlpha = [this](float a)
    {
        if (eng::IColorTarget* target = Target())
        {
            eng::Color c = target->GetColor();
            c.a = a;
            target->SetColor(c);
        }
    };
    setAlpha(from);
    // The tween lives in this component, so it never outlives the object it fades.
    return eng::Leaf(
        m_duration, [] { return -1.0f; }, [this, setAlpha](float e) { setAlpha(from + (to - from) * e); });
}

} // namespace m3
