#pragma once
#include "ui/widgets/LoopingTween.h"

namespace eng
{
class IColorTarget;
}

namespace m3
{

// Fades the alpha of the object's sprite renderer, else of its UI graphic, from `from` to `to` over and over
// (colour channels stay).
class AlphaAnimator final : public eng::ComponentT<AlphaAnimator, LoopingTween>
{
public:
    float from = 1.0f;
    float to = 1.0f;

protected:
    eng::Tween MakeTween() override;

private:
    [[nodiscard]] eng::IColorTarget* Target() const;
};

} // namespace m3
