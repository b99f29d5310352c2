#pragma once
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "effects/EffectTemplate.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/ColorType.h"

namespace m3
{

class ItemEffect;
class ParticleManager;
class TwinLineEffect;
class RainbowConvertEffect;
class GhostEffect;
class SignEffect;

// The one place the board's visual effects come from: each is a pooled instance of one of the 33 templates,
// taken under the game field, placed in world coordinates, played, and given back to the pool by itself.
// One per game scene.
class EffectManager final : public eng::ComponentT<EffectManager>
{
public:
    static constexpr int kDefaultEffectPool = 50; // default sparkles made ready at start
    static constexpr int kPieceEffectPool = 81;   // piece bursts made ready at start: one for every cell at once

    // The effects every stage plays (pieces and the specials that matches make), made ready at start as many as
    // can be out at once: a new peak in play would copy a template in the middle of a frame. The counts are the
    // peaks of long autoplay runs over the shipped stages (a rainbow turning a colour, a board-wide line storm,
    // the bonus time's changes), with room to spare. The obstacles' own effects are not here: they grow at first
    // use.
    struct ReadyCount
    {
        EffectTemplate which;
        int count;
    };
    static constexpr ReadyCount kReady[] = {
        {EffectTemplate::PF_DefaultEffect, kDefaultEffectPool},
        {EffectTemplate::PF_DefaultPiece, kPieceEffectPool},
        {EffectTemplate::PF_BombEffect, 24},
        {EffectTemplate::PF_BombBigEffect, 2},
        {EffectTemplate::PF_RainbowConvertEffect, 24},
        {EffectTemplate::PF_TwinLineEffect, 24},
        {EffectTemplate::PF_ItemChangeEffect, 4},
        {EffectTemplate::PF_BonusItemChangeEffect, 12},
        {EffectTemplate::PF_ItemCombineEffect, 4},
        {EffectTemplate::PF_SignEffect, 12},
        {EffectTemplate::PF_RainbowBrustEffect, 2},
        {EffectTemplate::PF_RainbowBigBrustEffect, 2},
        {EffectTemplate::PF_ItemSpecialEffect, 16},
        {EffectTemplate::PF_SmokeEffect, 2},
    };

    // Plays frame `index` of an effect kind at pos (z offset -2); the kinds' own calls below go through it.
    void PlayIndexed(EffectTemplate which, eng::Vec3 pos, int index);

    // The scene's manager; null when the current scene has none.
    [[nodiscard]] static EffectManager* Instance();

    EffectManager() = default;
    EffectManager(const EffectManager& other); // settings only; templates and game field are scene wiring

    bool Shadow = false; // particle systems carrying ParticleShadow build their dark copy (at creation)

    // Scene wiring. Templates are borrowed and must live as long as the scene (they are kept inactive).
    void SetTemplate(EffectTemplate which, eng::Object* templ);
    [[nodiscard]] eng::Object* Template(EffectTemplate which) const;
    // Every effect's parent. Unset, it is the match manager's game field (the scene root without one).
    void SetGameField(eng::Object* field);
    [[nodiscard]] eng::Object* GameField() const; // may be null
    // The tint of a piece colour: this hook when set, else the piece factory's colours, else a built-in palette
    // (white for a value outside RED to ORANGE).
    std::function<eng::Color(ColorType)> pieceColor;
    [[nodiscard]] eng::Color PieceColor(ColorType color) const;

    void Start(); // makes kReady ready; runs by itself on the first frame, once
    void Update(const eng::FrameTime& time) override;
    // The first frame drawn decodes the line sprites of every colour, so a stage's first line burst in a colour
    // does not decode one in the frame it shows.
    void Draw(eng::DrawContext& context) override;

    // Particle effects at a world position; the z offset of each is added to pos.z.
    [[nodiscard]] ItemEffect* GetDefaultEffect(); // the caller plays it; null without template or pool
    void PieceEffect(eng::Vec3 pos, ColorType color);
    void BombEffect(eng::Vec3 pos);
    void BombEffect(eng::Vec3 pos, eng::Color color, float size);
    void BombBigEffect(eng::Vec3 pos);
    void BombBigEffect(eng::Vec3 pos, std::span<const eng::Color> colors);
    void SpiralEffect(eng::Vec3 pos);
    void DonutEffect(eng::Vec3 pos);
    void TimeBombEffect(eng::Vec3 pos, int index);
    void SmokeEffect(eng::Vec3 pos);
    void JellyBearEffect(eng::Vec3 pos, int index);
    void WaferEffect(eng::Vec3 pos, int index);
    void BreadEffect(eng::Vec3 pos, int index);
    void LollyCageEffect(eng::Vec3 pos, int index); // plays the system number index only
    void IceCageEffect(eng::Vec3 pos, int index);
    void IceCreamEffect(eng::Vec3 pos, int index);
    void CakeEffect(eng::Vec3 pos, int index);
    void JamEffect(eng::Vec3 pos);
    void CrackerEffect(eng::Vec3 pos, int index);
    void BottleEffect(eng::Vec3 pos, int index);
    void ChameleonEffect(eng::Vec3 pos, int index);
    void S_TreeEffect(eng::Vec3 pos, int index);
    void JewelTreeEffect(eng::Vec3 pos);
    void SteleHideEffect(eng::Vec3 pos, int index);
    void ItemChangeEffect(eng::Vec3 pos);
    void BonusItemChangeEffect(eng::Vec3 pos);
    void ItemCombineEffect(eng::Vec3 pos, eng::Object* parent); // follows parent
    void BigBrustEffect(eng::Vec3 pos);
    void RainbowBrustEffect(eng::Vec3 pos);
    void RainbowBigBrustEffect(eng::Vec3 pos);
    void ItemSpecialEffect(eng::Vec3 pos);

    // A pooled instance of a template under the game field, and its component T; null when the template, the
    // pool or the component is missing.
    [[nodiscard]] eng::Object* TakeInstance(EffectTemplate which, eng::Object* parent = nullptr);
    template <class T> [[nodiscard]] T* GetEffect(EffectTemplate which)
    {
        eng::Object* o = TakeInstance(which);
        return o ? o->Get<T>() : nullptr;
    }

    // The scripted effects: the caller configures and plays the instance. Templates, so that only callers need
    // the effect classes.
    template <class T = TwinLineEffect> [[nodiscard]] T* GetTwinLineEffect()
    {
        return GetEffect<T>(EffectTemplate::PF_TwinLineEffect);
    }
    template <class T = RainbowConvertEffect> [[nodiscard]] T* GetRainbowConvertEffect()
    {
        return GetEffect<T>(EffectTemplate::PF_RainbowConvertEffect);
    }
    template <class T = GhostEffect> [[nodiscard]] T* GetGhostEffect()
    {
        return GetEffect<T>(EffectTemplate::PF_GhostEffect);
    }
    // The warning blink on a sprite or on a piece (its Play overloads), for time seconds at size.
    template <class S = m3::SignEffect, class Target> void SignEffect(Target& target, float time, float size)
    {
        if (S* e = GetEffect<S>(EffectTemplate::PF_SignEffect)) e->Play(target, time, size);
    }

private:
    [[nodiscard]] ParticleManager* TakeParticles(EffectTemplate which, eng::Object* parent = nullptr);

    std::array<eng::Object*, kEffectTemplateCount> m_templates{};
    eng::ObjectHandle m_gameField;
    bool m_started = false;
    bool m_prefetched = false;
};

} // namespace m3
