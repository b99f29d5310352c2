#pragma once
#include <cstdint>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace eng
{

class IRandom;

// A particle system on a scene object: it follows the object's world pose, simulates on the frame's dt and
// draws at the object's world z. Deactivating the object stops the system and clears its particles.
class ParticleEmitter final : public ComponentT<ParticleEmitter>
{
public:
    ParticleEmitter(ParticleSystemDesc desc, IRandom& random); // random is borrowed; it must outlive the scene
    ParticleEmitter(const ParticleEmitter& other);             // same settings, no live particles

    [[nodiscard]] ParticleSystem& System() { return m_system; }
    [[nodiscard]] const ParticleSystem& System() const { return m_system; }
    [[nodiscard]] IRandom& Random() const { return *m_random; }
    [[nodiscard]] ParticleTransform WorldTransform() const; // the object's pose as the system sees it

    void OnDeactivated() override;
    void Update(const FrameTime& time) override;
    void Draw(DrawContext& context) override;

    float zOffset = 0.0f;  // added to the object's world z (smaller is nearer)
    std::uint32_t tag = 0; // copied to every draw command (tests count draws)

private:
    IRandom* m_random;
    ParticleSystem m_system;
    bool m_textureResolved = false;
};

} // namespace eng
