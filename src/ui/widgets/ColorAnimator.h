#pragma once
#include "engine/core/Math.h"
#include "ui/widgets/LoopingTween.h"

namespace eng
{
class IColorTarget;
}

namespace m3
{

// Tweens the whole colour of the object's sprite renderer, else of its UI graphic, from `from` to `to` over and
// over.
class ColorAnimator final : public eng::ComponentT<ColorAnimator, LoopingTween>
{
public:
    eng::Color from{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color to{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    eng::Tween MakeTween() override;

private:
    [[nodiscard]] eng::IColorTarget* Target() const;
};

} // namespace m3
