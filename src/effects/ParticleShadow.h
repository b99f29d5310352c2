#pragma once
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

// A soft dark copy of the particles of the system on the same object, drawn just behind them. Built once, when
// the component is created and the effect manager's Shadow setting is on.
class ParticleShadow final : public eng::ComponentT<ParticleShadow>
{
public:
    float m_Height = 0.2f; // the copy sits this much higher
    float m_Size = 0.9f;   // and this much smaller
    float m_Alpha = 0.5f;  // times the source particle's alpha

    ParticleShadow() = default;
    ParticleShadow(const ParticleShadow& other); // settings only: a copy finds or builds its own shadow

    void OnCreated() override;
    void LateUpdate(const eng::FrameTime& time) override;

    [[nodiscard]] eng::ParticleEmitter* Shadow() const; // null when none was built
    [[nodiscard]] eng::ParticleEmitter* Source() const; // the system it copies; null when none

    static constexpr float kBehind = 0.001f; // z offset of the copy: just further from the viewer

private:
    eng::ObjectHandle m_Shadow; // the "shadow" child carrying the copy
    eng::ObjectHandle m_System; // this object, when it carries a system
    std::vector<eng::Particle> m_Particles;
};

} // namespace m3
