/*
 * Forwards the abilities' effect calls to the scene's effect manager and drops them when there is
 * none. Each method first asks Manager() for the target, which keeps a handle to the last one
 * found and searches the scene again when that handle leads nowhere. Many effects are then a
 * single call on the manager; the lines, the lightning and the ghost shot first fetch an effect
 * object from it and are skipped when that comes back null.
 */
#include "abilities/SceneEffects.h"

#include "effects/EffectManager.h"
#include "effects/GhostEffect.h"
#include "effects/RainbowConvertEffect.h"
#include "effects/SignEffect.h"
#include "effects/TwinLineEffect.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "pieces/Item.h"

namespace m3
{

EffectManager* SceneEffects::Manager() const
{
    // Looked up once and then checked against the scene: a cascade asks for hundreds of effects a second.
    EffectManager* manager = nullptr;
    // The handle is resolved on each call instead of keeping a pointer, so a manager that is gone
    // is noticed here and sought again below.
    if (eng::Object* o = m_scene.Get(m_manager)) manager = o->Get<EffectManager>();
    if (!manager)
    {
        manager = m_scene.FindFirst<EffectManager>();
        // With nothing found the handle is cleared; the next effect searches again and picks up a
        // manager added later.
        m_manager = manager ? manager->GetObject().GetHandle() : eng::ObjectHandle{};
    }
    // An inactive manager shows nothing but stays remembered: no other one is sought, and effects
    // resume once it is active.
    return manager && manager->GetObject().ActiveInHierarchy() ? manager : nullptr;
}

void SceneEffects::LineXEffect(eng::Vec3 pos, ColorType color, float size)
{
    if (EffectManager* m = Manager())
        if (TwinLineEffect* e = m->GetTwinLineEffect()) e->LineXEffect(pos, color, size);
}

void SceneEffects::LineYEffect(eng::Vec3 pos, ColorType color, float size)
{
    if (EffectManager* m = Manager())
        if (TwinLineEffect* e = m->GetTwinLineEffect()) e->LineYEffect(pos, color, size);
}

void SceneEffects::LineCEffect(eng::Vec3 pos, ColorType color, float size)
{
    if (EffectManager* m = Manager())
        if (TwinLineEffect* e = m->GetTwinLineEffect()) e->LineCEffect(pos, color, size);
}

void SceneEffects::SignEffect(eng::SpriteRenderer& sprite, float time, float size)
{
    if (EffectManager* m = Manager()) m->SignEffect(sprite, time, size);
}

void SceneEffects::SignEffect(Item& piece, float time, float size)
{
    if (EffectManager* m = Manager()) m->SignEffect(piece, time, size);
}

void SceneEffects::BombEffect(eng::Vec3 pos, eng::Color tint, float size)
{
    if (EffectManager* m = Manager()) m->BombEffect(pos, tint, size);
}

void SceneEffects::BombBigEffect(eng::Vec3 pos, std::span<const eng::Color> colors)
{
    if (EffectManager* m = Manager()) m->BombBigEffect(pos, colors);
}

void SceneEffects::PieceEffect(eng::Vec3 pos, ColorType color)
{
    if (EffectManager* m = Manager()) m->PieceEffect(pos, color);
}

void SceneEffects::ItemSpecialEffect(eng::Vec3 pos)
{
    if (EffectManager* m = Manager()) m->ItemSpecialEffect(pos);
}

void SceneEffects::SmokeEffect(eng::Vec3 pos)
{
    if (EffectManager* m = Manager()) m->SmokeEffect(pos);
}

void SceneEffects::RainbowBrustEffect(eng::Vec3 pos)
{
    if (EffectManager* m = Manager()) m->RainbowBrustEffect(pos);
}

void SceneEffects::RainbowBigBrustEffect(eng::Vec3 pos)
{
    if (EffectManager* m = Manager()) m->RainbowBigBrustEffect(pos);
}

void SceneEffects::ItemCombineEffect(eng::Vec3 pos, eng::Object& parent)
{
    if (EffectManager* m = Manager()) m->ItemCombineEffect(pos, &parent);
}

void SceneEffects::LightningEffect(eng::Object& start, eng::Object& end, float time, float range, int options)
{
    if (EffectManager* m = Manager())
        if (RainbowConvertEffect* e = m->GetRainbowConvertEffect()) e->SetInfo(start, end, time, range, options, {});
}

void SceneEffects::GhostEffect(Item& ghost, eng::Object& end, float time)
{
    // The distance is measured once, when the shot starts: from (0, 0, 0) to (3, 4, 0) it is 5.
    // The m3:: is needed because inside this method the plain name means the method, not the
    // class.
    if (EffectManager* m = Manager())
        if (m3::GhostEffect* e = m->GetGhostEffect())
            e->SetInfo(ghost, end, (end.WorldPosition() - ghost.GetObject().WorldPosition()).Length(), time);
}

} // namespace m3
