#pragma once
#include "engine/core/Math.h"
#include "ui/widgets/LoopingTween.h"

namespace m3
{

// Turns the object's local angles from m_from to m_to over and over, the whole way (0 -> 720 turns twice).
class RotateAnimator final : public eng::ComponentT<RotateAnimator, LoopingTween>
{
public:
    RotateAnimator() { m_loopType = eng::LoopType::Restart; }

    eng::Vec3 m_from;
    eng::Vec3 m_to;
    eng::Vec3 m_defult; // the angles before the tween was made

protected:
    eng::Tween MakeTween() override;
};

} // namespace m3
