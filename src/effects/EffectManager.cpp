/*
 * Hands out pooled visual effects for the board and starts most of them at a world position. A
 * play call goes through TakeParticles to TakeInstance, which finds the template, takes a copy
 * from the ObjectPool and parents it under the game field; the effect's own component then plays
 * it and later returns it to the pool. Templates must be set before the first Update, because that
 * frame fills the pools once from them, and the first Draw with a texture source decodes the line
 * sprites once. When a template, pool or component is missing, the play calls log an error and
 * show nothing, so game logic can call them without checking.
 */
#include "effects/EffectManager.h"

#include "board/MatchManager.h"
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "core/Util.h"
#include "effects/ItemEffect.h"
#include "effects/ParticleManager.h"
#include "effects/TwinLineEffect.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "pieces/ItemManager.h"

namespace m3
{

namespace
{

constexpr float kFront = -2.0f; // most particle effects draw two units in front of their position

} // namespace

// Looked up in the current scene context on each call and not cached, so the result follows a
// scene change. Callers have to handle null.
EffectManager* EffectManager::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<EffectManager>() : nullptr;
}

// The started and prefetched flags are left at false, so a copy fills pools and decodes sprites
// for itself once its own templates are set.
EffectManager::EffectManager(const EffectManager& other)
    : eng::ComponentT<EffectManager>(other), Shadow(other.Shadow), pieceColor(other.pieceColor)
{
}

// The enum value is used directly as the array index without a range check, so it must be below
// kEffectTemplateCount. A later call for the same value replaces the earlier template.
void EffectManager::SetTemplate(EffectTemplate which, eng::Object* templ)
{
    m_templates[static_cast<std::size_t>(which)] = templ;
}

eng::Object* EffectManager::Template(EffectTemplate which) const
{
    return m_templates[static_cast<std::size_t>(which)];
}

// Kept as a handle, not a pointer: once it no longer resolves, GameField falls back to the match
// manager's field. Passing null clears the setting and selects that same fallback.
void EffectManager::SetGameField(eng::Object* field) { m_gameField = field ? field->GetHandle() : eng::ObjectHandle{}; }

eng::Object* EffectManager::GameField() const
{
    if (eng::Object* field = GetScene().Get(m_gameField)) return field;
    // Asked each time: the match manager may be made after this manager's first frame.
    const MatchManager* match = MatchManager::Instance();
    return match ? match->m_gameField : nullptr;
}

eng::Color EffectManager::PieceColor(ColorType color) const
{
    if (pieceColor) return pieceColor(color);
    // With an item manager present its answer is final, so the palette below, with its white
    // default, serves only scenes that have neither hook nor item manager.
    if (const ItemManager* items = ItemManager::Instance()) return items->GetColor(color);
    switch (color)
    {
    case ColorType::RED:
        return {0.93f, 0.22f, 0.27f, 1.0f};
    case ColorType::YELLOW:
        return {1.0f, 0.84f, 0.18f, 1.0f};
    case ColorType::GREEN:
        return {0.33f, 0.82f, 0.29f, 1.0f};
    case ColorType::BLUE:
        return {0.22f, 0.55f, 0.98f, 1.0f};
    case ColorType::PURPLE:
        return {0.68f, 0.33f, 0.93f, 1.0f};
    case ColorType::ORANGE:
        return {1.0f, 0.55f, 0.13f, 1.0f};
    default:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

void EffectManager::Start()
{
    if (m_started) return;
    // Set before the pool is looked up, so there is a single attempt: the pool and the templates
    // in kReady must exist by the first call, since later calls do nothing.
    m_started = true;
    if (ObjectPool* pool = ObjectPool::Instance())
        for (const ReadyCount& r : kReady)
            (void)pool->CreatePool(Template(r.which), r.count);
}

void EffectManager::Update(const eng::FrameTime&) { Start(); }

void EffectManager::Draw(eng::DrawContext& context)
{
    // A frame without a texture source does not use up the one attempt; the next Draw tries again.
    if (m_prefetched || !context.texture) return;
    // Set ahead of the lookups, so a missing template or sprite is not searched for again on every
    // frame.
    m_prefetched = true;
    const eng::Object* templ = Template(EffectTemplate::PF_TwinLineEffect);
    const TwinLineEffect* lines = templ ? templ->Get<TwinLineEffect>() : nullptr;
    const eng::SpriteRenderer* sprite = templ ? templ->GetInChildren<eng::SpriteRenderer>(true) : nullptr;
    if (!lines || !sprite) return;
    for (const std::string& name : lines->m_ListLineSpr)
        (void)sprite->Prefetch(context, name);
}

eng::Object* EffectManager::TakeInstance(EffectTemplate which, eng::Object* parent)
{
    eng::Object* templ = Template(which);
    ObjectPool* pool = ObjectPool::Instance();
    if (!templ || !pool)
    {
        // When both are missing, the message names the template.
        Util::Debug::LogError("EffectManager: no " + std::string(templ ? "pool" : "template") + " for " +
                              std::string(EffectTemplateName(which)));
        return nullptr;
    }
    // GameField may itself be null; the pool then gets a null parent.
    return pool->GetObject(templ, parent ? parent : GameField());
}

// On success the caller must play the result, because the return to the pool is scheduled by
// playing.
ParticleManager* EffectManager::TakeParticles(EffectTemplate which, eng::Object* parent)
{
    eng::Object* o = TakeInstance(which, parent);
    if (!o) return nullptr;
    ParticleManager* p = o->Get<ParticleManager>();
    if (!p)
    {
        Util::Debug::LogError("EffectManager: " + std::string(EffectTemplateName(which)) + " has no particles");
        if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(o); // never left out in the field
    }
    return p;
}

void EffectManager::PlayIndexed(EffectTemplate which, eng::Vec3 pos, int index)
{
    if (ParticleManager* p = TakeParticles(which)) p->Play(pos, index, kFront);
}

// The instance goes back to the pool 1.5 s after a play, so one that is taken and never played
// stays out.
ItemEffect* EffectManager::GetDefaultEffect() { return GetEffect<ItemEffect>(EffectTemplate::PF_DefaultEffect); }

void EffectManager::PieceEffect(eng::Vec3 pos, ColorType color)
{
    // The texture index is the colour's enum value less one: value 1 plays index 0 and value 3
    // plays index 2. Value 0 would pass -1 on.
    PlayIndexed(EffectTemplate::PF_DefaultPiece, pos, static_cast<int>(color) - 1);
}

void EffectManager::BombEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_BombEffect, pos, 0); }

void EffectManager::BombEffect(eng::Vec3 pos, eng::Color color, float size)
{
    // The tint does not leak into later uses of the pooled instance, since ParticleManager puts
    // the template colours back before returning it.
    if (ParticleManager* p = TakeParticles(EffectTemplate::PF_BombEffect)) p->Play(pos, color, size, kFront);
}

void EffectManager::BombBigEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_BombBigEffect, pos, 0); }

void EffectManager::BombBigEffect(eng::Vec3 pos, std::span<const eng::Color> colors)
{
    // System slot k takes colour k mod n, so an empty span must not reach Play. With two colours,
    // slots 0, 1 and 2 take colours 0, 1 and 0.
    if (colors.empty())
    {
        BombBigEffect(pos); // nothing to tint with: the template's own colours
        return;
    }
    if (ParticleManager* p = TakeParticles(EffectTemplate::PF_BombBigEffect)) p->Play(pos, colors, kFront);
}

// Kinds without variants pass index 0; the others let the caller choose the texture index.
void EffectManager::SpiralEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_SpiralEffect, pos, 0); }
void EffectManager::DonutEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_DonutEffect, pos, 0); }
void EffectManager::TimeBombEffect(eng::Vec3 pos, int index)
{
    PlayIndexed(EffectTemplate::PF_TimeBombEffect, pos, index);
}
void EffectManager::SmokeEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_SmokeEffect, pos, 0); }
void EffectManager::JellyBearEffect(eng::Vec3 pos, int index)
{
    PlayIndexed(EffectTemplate::PF_JellyBearEffect, pos, index);
}
void EffectManager::WaferEffect(eng::Vec3 pos, int index) { PlayIndexed(EffectTemplate::PF_WaferEffect, pos, index); }
void EffectManager::BreadEffect(eng::Vec3 pos, int index) { PlayIndexed(EffectTemplate::PF_BreadEffect, pos, index); }

void EffectManager::LollyCageEffect(eng::Vec3 pos, int index)
{
    // Here index is a particle system slot, not a texture choice, so this cannot go through
    // PlayIndexed, which would start every system.
    if (ParticleManager* p = TakeParticles(EffectTemplate::PF_LollyCageEffect)) p->PlayOne(pos, index, kFront);
}

void EffectManager::IceCageEffect(eng::Vec3 pos, int index)
{
    PlayIndexed(EffectTemplate::PF_IceCageEffect, pos, index);
}
void EffectManager::IceCreamEffect(eng::Vec3 pos, int index)
{
    PlayIndexed(EffectTemplate::PF_IceCreamEffect, pos, index);
}
void EffectManager::CakeEffect(eng::Vec3 pos, int index) { PlayIndexed(EffectTemplate::PF_CakeEffect, pos, index); }
void EffectManager::JamEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_JamEffect, pos, 0); }
void EffectManager::CrackerEffect(eng::Vec3 pos, int index)
{
    PlayIndexed(EffectTemplate::PF_CrackerEffect, pos, index);
}
void EffectManager::BottleEffect(eng::Vec3 pos, int index) { PlayIndexed(EffectTemplate::PF_BottleEffect, pos, index); }
void EffectManager::ChameleonEffect(eng::Vec3 pos, int index)
{
    PlayIndexed(EffectTemplate::PF_ChameleonEffect, pos, index);
}
void EffectManager::S_TreeEffect(eng::Vec3 pos, int index) { PlayIndexed(EffectTemplate::PF_S_TreeEffect, pos, index); }
void EffectManager::JewelTreeEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_JewelTreeEffect, pos, 0); }
void EffectManager::SteleHideEffect(eng::Vec3 pos, int index)
{
    PlayIndexed(EffectTemplate::PF_SteleHideEffect, pos, index);
}
void EffectManager::ItemChangeEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_ItemChangeEffect, pos, 0); }
void EffectManager::BonusItemChangeEffect(eng::Vec3 pos)
{
    PlayIndexed(EffectTemplate::PF_BonusItemChangeEffect, pos, 0);
}

void EffectManager::ItemCombineEffect(eng::Vec3 pos, eng::Object* parent)
{
    // A null parent falls back to the game field. The position is still in world coordinates, and
    // with offset 0 the effect draws at pos.z itself, not two units in front.
    if (ParticleManager* p = TakeParticles(EffectTemplate::PF_ItemCombineEffect, parent)) p->Play(pos, 0, 0.0f);
}

void EffectManager::BigBrustEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_BigBrustEffect, pos, 0); }
void EffectManager::RainbowBrustEffect(eng::Vec3 pos) { PlayIndexed(EffectTemplate::PF_RainbowBrustEffect, pos, 0); }
void EffectManager::RainbowBigBrustEffect(eng::Vec3 pos)
{
    PlayIndexed(EffectTemplate::PF_RainbowBigBrustEffect, pos, 0);
}

void EffectManager::ItemSpecialEffect(eng::Vec3 pos)
{
    // Offset 0 again: the caller's pos.z alone decides the depth.
    if (ParticleManager* p = TakeParticles(EffectTemplate::PF_ItemSpecialEffect)) p->Play(pos, 0, 0.0f);
}

} // namespace m3
