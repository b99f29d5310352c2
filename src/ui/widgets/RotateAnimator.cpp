/*
 * Supplies the looping rotation: stores the current angles, jumps to m_from, then tweens to m_to.
 */
#include "ui/widgets/RotateAnimator.h"

#include "engine/scene/Object.h"
#include "engine/scene/Tweens.h"

namespace m3
{

eng::Tween RotateAnimator::MakeTween()
{
    eng::Object& o = GetObject();
    m_defult = o.LocalEuler();
    o.SetLocalEuler(m_from);
    return eng::LocalRotateTo(o, m_to, m_duration);
}

} // namespace m3
