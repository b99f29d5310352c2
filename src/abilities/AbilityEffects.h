#pragma once
#include "abilities/IAbilityEffects.h"
#include "engine/scene/Component.h"

namespace m3
{

class EffectManager;

// The abilities' effects shown through the scene's effect manager. The particle effects are the manager's own;
// the twin line shot and the warning blink are played here on the manager's pooled templates: each line's two
// halves slide apart along it in the piece colour, the blink flashes a dark copy of the sprite, and both go back
// to the pool by themselves. A scene without an effect manager (or template) shows nothing.
class AbilityEffects final : public IAbilityEffects
{
public:
    static constexpr float kSlideTime = 1.0f;      // seconds the halves slide
    static constexpr float kSlideDistance = 10.0f; // world units each half travels along its line
    static constexpr float kReturnDelay = 0.5f;    // after the slide, before the shot goes back to the pool
    static constexpr float kShotDepth = -1.5f;     // the shots' fixed z, in front of the pieces

    explicit AbilityEffects(eng::Scene& scene) : m_scene(scene) {}

    void LineXEffect(eng::Vec3 pos, ColorType color, float size) override;
    void LineYEffect(eng::Vec3 pos, ColorType color, float size) override;
    void LineCEffect(eng::Vec3 pos, ColorType color, float size) override;
    void SignEffect(eng::SpriteRenderer& sprite, float time, float size) override;
    void SignEffect(Item& piece, float time, float size) override;
    void BombEffect(eng::Vec3 pos, eng::Color tint, float size) override;
    void BombBigEffect(eng::Vec3 pos, std::span<const eng::Color> colors) override;
    void SmokeEffect(eng::Vec3 pos) override;
    void RainbowBrustEffect(eng::Vec3 pos) override;
    void RainbowBigBrustEffect(eng::Vec3 pos) override;
    void PieceEffect(eng::Vec3 pos, ColorType color) override;
    void ItemSpecialEffect(eng::Vec3 pos) override;
    void ItemCombineEffect(eng::Vec3 pos, eng::Object& parent) override;

private:
    void Shot(eng::Vec3 pos, ColorType color, float size, int firstLine, int lineCount);
    void ReturnLater(eng::Object& effect, float seconds); // to the pool, unless it was reused meanwhile
    [[nodiscard]] EffectManager* Manager() const;

    eng::Scene& m_scene;
};

} // namespace m3
