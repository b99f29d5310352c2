/*
 * Sends a pooled wisp in a jump to its target and schedules its return to the pool; the return
 * follows the caller's time, not the end of the jump.
 */
#include "effects/GhostEffect.h"

#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "pieces/GhostItem.h"

namespace m3
{

void GhostEffect::SetInfo(Item& ghost, eng::Object& end, float distance, float time)
{
    (void)distance;
    eng::Vec3 from = ghost.GetObject().WorldPosition() + eng::Vec3{0.0f, 0.0f, -1.0f};
    if (const auto* g = ghost.GetObject().Get<GhostItem>(); g && !g->m_startPos.empty())
    {
        const int i = PlayContext::For(GetScene()).EffectRandom().Range(0, static_cast<int>(g->m_startPos.size()));
        // A null launch point leaves the start just in front of the ghost.
        if (const eng::Object* p = g->m_startPos[static_cast<std::size_t>(i)]) from = p->WorldPosition();
    }
    eng::Object& self = GetObject();
    self.SetWorldPosition(from);
    const eng::Vec3 to = end.WorldPosition() + eng::Vec3{0.0f, 0.0f, -1.0f};
    GetScene().Tweens().Play(eng::JumpTo(self, to, kJumpHeight, 1, kJumpTime).SetEase(eng::Ease::Linear));
    // An earlier shot's pending return would otherwise end this one too soon.
    CancelInvokes();
    Invoke(time, [this] { ReStore(); });
}

void GhostEffect::ReStore()
{
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&GetObject());
}

} // namespace m3
