/*
 * Places, turns and colours one line sprite, then lets two tweens and a timed return to the pool
 * run side by side.
 */
#include "effects/LineEffect.h"

#include "core/ObjectPool.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void LineEffect::Play(eng::Vec3 pos, LineType type, eng::Color color)
{
    eng::Object& self = GetObject();
    self.SetWorldPosition({pos.x, pos.y, kDepth});
    const float angle[] = {90.0f, 0.0f, 45.0f, -45.0f};
    // The type is the index: CrossLT is 2 and gives 45 degrees; the mask keeps any other value
    // within the four entries.
    self.SetLocalEuler({0.0f, 0.0f, angle[static_cast<int>(type) & 3]});
    self.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* sprite = self.GetInChildren<eng::SpriteRenderer>()) sprite->color = color;
    const bool diagonal = type == LineType::CrossLT || type == LineType::CrossRT;
    eng::TweenRunner& tweens = GetScene().Tweens();
    // With scale_y 30 a diagonal line stretches to 42, a straight one to 30.
    tweens.Play(eng::ScaleAxisTo(self, eng::Axis::Y, scale_y * (diagonal ? kDiagonalStretch : 1.0f), scale_time));
    tweens.Play(eng::AlphaTo(self, 0.0f, scale_time / 2.0f).SetDelay(scale_time / 2.0f));
    Invoke(kLifetime,
           [this]
           {
               if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&GetObject());
           });
}

} // namespace m3
