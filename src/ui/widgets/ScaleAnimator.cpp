/*
 * Starts each scale tween from m_from and restores the remembered scale on a reset.
 */
#include "ui/widgets/ScaleAnimator.h"

#include "engine/scene/Object.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void ScaleAnimator::InitDefult()
{
    if (bInit) return;
    bInit = true;
    m_defult = GetObject().LocalScale();
}

eng::Tween ScaleAnimator::MakeTween()
{
    // Has to come before SetLocalScale, or m_from would be remembered as the original scale.
    InitDefult();
    eng::Object& o = GetObject();
    o.SetLocalScale(m_from);
    return eng::ScaleTo(o, m_to, m_duration);
}

void ScaleAnimator::ResetToBeginning()
{
    LoopingTween::ResetToBeginning();
    InitDefult();
    GetObject().SetLocalScale(m_defult);
}

} // namespace m3
