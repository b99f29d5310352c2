/*
 * Moves its object to another object's position, then enlarges that object and shakes it until a
 * delayed call ends the effect. The move's completion records the rest position and sets
 * m_shaking, which is what lets Update shake; the delayed call puts the rest position back and
 * returns this object to the pool.
 */
#include "effects/RainbowMoveEffect.h"

#include "core/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void RainbowMoveEffect::Play(eng::Object& start, eng::Object& end, float time)
{
    eng::Object& self = GetObject();
    self.SetWorldPosition(start.WorldPosition());
    m_end = end.GetHandle();
    m_shaking = false;
    GetScene().Tweens().Play(eng::MoveTo(self, end.WorldPosition(), time)
                                 .OnComplete(
                                     [this]
                                     {
                                         if (eng::Object* e = GetScene().Get(m_end))
                                         {
                                             // Taken on arrival, before the first shake, so it
                                             // holds no shake offset.
                                             m_endRest = e->LocalPosition();
                                             e->SetLocalScale(e->LocalScale() * 1.2f);
                                             m_shaking = true;
                                         }
                                     })
                                 .SetTarget(self.Key()));
    // Counted from the start of the move: a time of 0.5 ends the effect after 1.9 seconds, about
    // 1.4 of them shaking.
    Invoke(time + kAfter,
           [this]
           {
               // Written back only if the shake began, since m_endRest is not set for this play
               // before then.
               if (eng::Object* e = GetScene().Get(m_end); e && m_shaking) e->SetLocalPosition(m_endRest);
               m_shaking = false;
               if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&GetObject());
           });
}

void RainbowMoveEffect::Update(const eng::FrameTime& time)
{
    (void)time;
    if (!m_shaking) return;
    eng::Object* e = GetScene().Get(m_end);
    if (!e)
    {
        m_shaking = false;
        return;
    }
    m_right = !m_right;
    // Offsetting from the rest position, not the current one, keeps the object from drifting: it
    // alternates between +0.05 and -0.05 in x.
    e->SetLocalPosition(m_endRest + eng::Vec3{m_right ? kShake : -kShake, 0.0f, 0.0f});
}

} // namespace m3
