/*
 * Swings a target object between two z angles with timed routines. OnEnabled picks the target and,
 * for a loop, calls Actor; RotateRight and RotateLeft then start each other in turn until IsLoop
 * is off or the component is disabled. m_IsPlay keeps a second chain from starting beside the
 * first.
 */
#include "ui/widgets/Rocking.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void Rocking::Init()
{
    m_init = true;
    if (!GetScene().Get(Terget)) Terget = GetObject().GetHandle();
}

void Rocking::OnEnabled()
{
    if (!m_init) Init();
    if (IsLoop) Actor();
}

void Rocking::OnDisabled()
{
    StopAllRoutines();
    // A zero m_StartPos counts as unset and leaves the position alone.
    const eng::Vec3 p = m_StartPos;
    if (p.x != 0.0f || p.y != 0.0f || p.z != 0.0f) GetObject().SetLocalPosition(p);
    m_IsPlay = false;
}

void Rocking::Actor()
{
    if (!Running() || m_IsPlay) return;
    m_IsPlay = true;
    StartRoutine(RotateRight());
}

void Rocking::RotateTargetTo(int z)
{
    eng::Object* target = GetScene().Get(Terget);
    if (!target) return;
    const eng::Vec3 angles = GetObject().LocalEuler(); // x and y are this object's own
    GetScene().Tweens().Play(eng::LocalRotateTo(*target, {angles.x, angles.y, static_cast<float>(z)}, RepeatTime));
}

eng::Routine Rocking::RotateRight()
{
    // With DelayTime 1 and RepeatTime 0.5 the turn starts after 1.5 s and the way back 0.5 s
    // later.
    co_await eng::WaitSeconds{DelayTime};
    co_await eng::WaitSeconds{RepeatTime};
    RotateTargetTo(RotateZ_Min);
    StartRoutine(RotateLeft());
}

eng::Routine Rocking::RotateLeft()
{
    co_await eng::WaitSeconds{RepeatTime};
    RotateTargetTo(RotateZ_Max);
    if (IsLoop)
        StartRoutine(RotateRight());
    else
        m_IsPlay = false;
}

} // namespace m3
