#pragma once
#include <array>
#include <string>

#include "effects/ItemEffectType.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/ColorType.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

// The default piece sparkle: four particle systems chosen by ItemEffectType bits, tinted with the piece colour.
// It gives itself back to the pool 1.5 s after each play.
class ItemEffect final : public eng::ComponentT<ItemEffect>
{
public:
    static constexpr float kRestoreSeconds = 1.5f;

    // Template data: paths below this object of the four systems, in the order Shine, Ring, Powder, Flash.
    std::string ShinePath = "Shine";
    std::string RingPath = "Ring";
    std::string PowderPath = "Powder";
    std::string FlashPath = "Flash";

    void OnCreated() override; // finds the systems of its own copy

    // Plays the systems set in effect one unit in front of pos; color None is white; scale is uniform.
    void Play(eng::Vec3 pos, ItemEffectType effect, ColorType color, float scale);
    void Reset(eng::Vec3 pos);                                     // placed, scale 1, every system stopped
    void SetColor(eng::ParticleEmitter& system, eng::Color color); // alpha of the system's own start colour kept
    void Restore();                                                // back to the pool; nothing without one

    [[nodiscard]] eng::ParticleEmitter* Shine() const { return System(0); } // null when missing
    [[nodiscard]] eng::ParticleEmitter* Ring() const { return System(1); }
    [[nodiscard]] eng::ParticleEmitter* Powder() const { return System(2); }
    [[nodiscard]] eng::ParticleEmitter* Flash() const { return System(3); }

private:
    [[nodiscard]] eng::ParticleEmitter* System(int i) const;

    std::array<eng::ObjectHandle, 4> m_systems{};
    eng::InvokeId m_restore;
};

} // namespace m3
