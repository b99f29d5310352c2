#pragma once
#include "abilities/IAbilityEffects.h"
#include "engine/scene/Object.h"

namespace eng
{
class Scene;
}

namespace m3
{

class EffectManager;

// The abilities' effects as the scene's effect manager hands them out: particle effects by its play calls, the
// scripted ones (twin line, lightning, ghost shot, blink) from its pooled templates, configured and played here.
// A scene without an effect manager (or without a template) shows nothing.
class SceneEffects final : public IAbilityEffects
{
public:
    explicit SceneEffects(eng::Scene& scene) : m_scene(scene) {}

    void LineXEffect(eng::Vec3 pos, ColorType color, float size) override;
    void LineYEffect(eng::Vec3 pos, ColorType color, float size) override;
    void LineCEffect(eng::Vec3 pos, ColorType color, float size) override;
    void SignEffect(eng::SpriteRenderer& sprite, float time, float size) override;
    void SignEffect(Item& piece, float time, float size) override;
    void BombEffect(eng::Vec3 pos, eng::Color tint, float size) override;
    void BombBigEffect(eng::Vec3 pos, std::span<const eng::Color> colors) override;
    void PieceEffect(eng::Vec3 pos, ColorType color) override;
    void ItemSpecialEffect(eng::Vec3 pos) override;
    void SmokeEffect(eng::Vec3 pos) override;
    void RainbowBrustEffect(eng::Vec3 pos) override;
    void RainbowBigBrustEffect(eng::Vec3 pos) override;
    void ItemCombineEffect(eng::Vec3 pos, eng::Object& parent) override;
    void LightningEffect(eng::Object& start, eng::Object& end, float time, float range, int options) override;
    void GhostEffect(Item& ghost, eng::Object& end, float time) override;

private:
    [[nodiscard]] EffectManager* Manager() const;

    eng::Scene& m_scene;
    mutable eng::ObjectHandle m_manager; // the manager last found
};

} // namespace m3
