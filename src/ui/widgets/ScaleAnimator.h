#pragma once
#include "engine/core/Math.h"
#include "ui/widgets/LoopingTween.h"

namespace m3
{

// Scales the object from m_from to m_to over and over; a reset puts back the scale it had before the first tween.
class ScaleAnimator final : public eng::ComponentT<ScaleAnimator, LoopingTween>
{
public:
    eng::Vec3 m_from{1.0f, 1.0f, 1.0f};
    eng::Vec3 m_to{1.0f, 1.0f, 1.0f};
    eng::Vec3 m_defult{1.0f, 1.0f, 1.0f}; // the scale remembered once

    void InitDefult(); // remembers the current scale, the first time only
    void ResetToBeginning() override;

protected:
    eng::Tween MakeTween() override;

private:
    bool bInit = false;
};

} // namespace m3
