/*
 * Plays a chosen set of an object's four particle systems in one tint and gives the object back to
 * the pool after a fixed time. Slots 0 to 3 of the handle array link the steps: creation fills
 * them from the paths, and play goes through them in the same order as the flag bits.
 */
#include "effects/ItemEffect.h"

#include "core/Extensions.h"
#include "core/ObjectPool.h"
#include "effects/EffectManager.h"
#include "effects/ParticleManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace m3
{

namespace
{

// Must keep the order of the paths in OnCreated, because a flag's position here is the slot of its
// system: flags 5 (Shine and Powder) play slots 0 and 2.
constexpr std::array<ItemEffectType, 4> kOrder{ItemEffectType::Shine, ItemEffectType::Ring, ItemEffectType::Powder,
                                               ItemEffectType::Flash};

} // namespace

void ItemEffect::OnCreated()
{
    const std::array<const std::string*, 4> paths{&ShinePath, &RingPath, &PowderPath, &FlashPath};
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        eng::Object* o = paths[i]->empty() ? nullptr : GetObject().FindChild(*paths[i]);
        m_systems[i] = o && o->Get<eng::ParticleEmitter>() ? o->GetHandle() : eng::ObjectHandle{};
    }
}

eng::ParticleEmitter* ItemEffect::System(int i) const
{
    eng::Object* o = GetScene().Get(m_systems[static_cast<std::size_t>(i)]);
    return o ? o->Get<eng::ParticleEmitter>() : nullptr;
}

void ItemEffect::Reset(eng::Vec3 pos)
{
    GetObject().SetWorldPosition(pos);
    GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
    for (int i = 0; i < 4; ++i)
        if (eng::ParticleEmitter* s = System(i)) s->System().Stop(eng::ParticleStop::StopEmittingAndClear);
}

void ItemEffect::SetColor(eng::ParticleEmitter& system, eng::Color color)
{
    ParticleManager::TintKeepingAlpha(system, color);
}

void ItemEffect::Play(eng::Vec3 pos, ItemEffectType effect, ColorType color, float scale)
{
    // Has to come before the scale is set, since Reset puts the scale back to 1.
    Reset({pos.x, pos.y, pos.z - 1.0f});
    eng::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    if (color != ColorType::None)
        if (const EffectManager* mgr = EffectManager::Instance()) tint = mgr->PieceColor(color);
    if (scale != 1.0f) GetObject().SetLocalScale({scale, scale, scale});
    for (std::size_t i = 0; i < kOrder.size(); ++i)
    {
        if (!EnumFlagsHelper::IsSet(effect, kOrder[i])) continue;
        eng::ParticleEmitter* s = System(static_cast<int>(i));
        if (!s) continue;
        SetColor(*s, tint);
        s->System().Play();
    }
    // A second play while the first is still showing starts the 1.5 s afresh.
    CancelInvoke(m_restore);
    m_restore = Invoke(kRestoreSeconds, [this] { Restore(); });
}

void ItemEffect::Restore()
{
    CancelInvoke(m_restore);
    m_restore = {};
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&GetObject());
}

} // namespace m3
