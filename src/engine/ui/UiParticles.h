#pragma once
#include <memory>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemDesc.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace eng
{

// A particle system placed in the UI: simulated on engine time, drawn in its canvas's space at the object's
// position, scale and z-rotation, clipped by the masks above it. Units of the desc are canvas units. Randomness
// comes from the canvas context; a play asked for before there is one waits for it (logged once if it is still
// missing a frame later).
class UiParticles final : public ComponentT<UiParticles>
{
public:
    UiParticles() = default;
    UiParticles(const UiParticles& other); // the desc and settings; a copy makes its own system
    UiParticles& operator=(const UiParticles&) = delete;
    ~UiParticles() override;

    ParticleSystemDesc desc; // read when the system is made (first play); SetDesc replaces it later
    bool playOnEnable = true;
    std::uint32_t tag = 0;

    void SetDesc(ParticleSystemDesc d); // remakes the system; it plays on when it was playing
    void Play();
    void Stop(ParticleStop how = ParticleStop::StopEmitting);
    [[nodiscard]] bool IsPlaying() const { return m_system && m_system->IsPlaying(); }
    [[nodiscard]] ParticleSystem* System() { return m_system.get(); } // null until first played

    void OnActivated() override;
    void OnDeactivated() override;
    void Update(const FrameTime& t) override;
    void Draw(DrawContext& context) override;

private:
    bool EnsureSystem();
    [[nodiscard]] ParticleTransform PoseNow() const;

    std::unique_ptr<ParticleSystem> m_system;
    DrawList m_scratch; // the system draws here; the quads then go to the frame in the canvas's space
    std::vector<Vertex> m_vertexScratch;
    bool m_resolved = false;
    bool m_warned = false;
    bool m_playPending = false; // asked to play before the canvas had a context: tried again each frame
};

} // namespace eng
