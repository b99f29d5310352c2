#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/particles/ParticleSystemDesc.h"
#include "engine/render/DrawList.h"

namespace eng
{

class IRandom;

// One live particle. Position, velocity, size and rotation are in the system's simulation space.
struct Particle
{
    Vec2 position;
    Vec2 velocity;         // units per second
    float age = 0.0f;      // seconds since birth
    float lifetime = 1.0f; // seconds; the particle dies when age reaches it
    float startSize = 1.0f;
    float rotation = 0.0f;      // degrees
    float rotationSpeed = 0.0f; // degrees per second
    Color startColor;
    float frameValue = 0.0f; // sheet fraction picked at birth (used by ParticleFrameMode::RandomBetween)
};

// Where the emitter is drawn (and, for world-space systems, where particles are born).
struct ParticleTransform
{
    Vec2 position;
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f; // degrees, counter-clockwise
};

enum class ParticleStop : std::uint8_t
{
    StopEmitting,         // live particles finish their lives
    StopEmittingAndClear, // live particles vanish at once
};

// A particle emitter simulated on engine time. All particles live in a pool sized at construction, so playing,
// simulating and drawing allocate nothing. Random picks come only from the injected source, in a fixed order.
class ParticleSystem final
{
public:
    using TextureResolver = std::function<TextureId(std::string_view spriteName)>;

    ParticleSystem(ParticleSystemDesc desc, IRandom& random); // random is borrowed; it must outlive the system

    void ResolveTexture(const TextureResolver& resolver); // looks the desc's sprite up once; 0 when empty

    void Play(); // starts a new emission cycle; nothing when emitting
    void Stop(ParticleStop how = ParticleStop::StopEmitting);
    void Clear(); // removes every live particle, emission goes on
    [[nodiscard]] bool IsPlaying() const { return m_isEmitting || !m_particles.empty(); }
    [[nodiscard]] bool IsEmitting() const { return m_isEmitting; }

    void Simulate(float dt); // seconds; ages, moves, kills and emits
    void Emit(int count);    // born now, whether or not the system is playing
    // One quad per live particle, in world space, through `transform` for a local-space system.
    void Draw(DrawList& list, const ParticleTransform& transform, float z, std::uint32_t tag = 0) const;

    void SetDrawSpace(DrawSpace space) { m_space = space; } // World unless the system sits on a UI canvas
    // The emitter's pose for world-space births; local-space systems ignore it.
    void SetTransform(const ParticleTransform& transform) { m_transform = transform; }

    void SetStartColor(Color color); // a fixed start colour for particles born from now on
    void SetStartColor(const ParticleColorRange& color);
    [[nodiscard]] const ParticleColorRange& StartColor() const { return m_desc.startColor; }
    // The sheet's frame choice for particles born from now on (and, for Constant and Curve, for live ones).
    void SetSheetFrames(ParticleFrameMode mode, float frameMin, float frameMax);
    void SetTextureSheet(const ParticleSheet& sheet); // the whole sheet setup, e.g. copied from another system

    [[nodiscard]] float Duration() const { return m_desc.duration; }
    [[nodiscard]] float StartLifetime() const { return m_desc.startLifetime.max; } // the longest a particle lives
    [[nodiscard]] const ParticleSystemDesc& Desc() const { return m_desc; }
    [[nodiscard]] TextureId Texture() const { return m_texture; }

    [[nodiscard]] int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    [[nodiscard]] int MaxParticles() const { return m_desc.maxParticles; }
    [[nodiscard]] std::span<const Particle> Particles() const { return m_particles; }
    void SetParticles(std::span<const Particle> particles); // replaces the live set; beyond the pool is dropped
    [[nodiscard]] int SheetFrame(const Particle& p) const;  // the frame index a particle shows now

private:
    void AdvanceEmission(double dt);
    void Spawn(int count, double age); // `age`: seconds the new particles have already lived
    [[nodiscard]] bool IsFull() const;
    [[nodiscard]] bool Age(Particle& p, float dt) const; // false when the particle died

    ParticleSystemDesc m_desc;
    IRandom& m_random;
    TextureId m_texture = 0;
    DrawSpace m_space = DrawSpace::World;
    ParticleTransform m_transform;
    std::vector<Particle> m_particles; // capacity fixed at maxParticles

    bool m_isEmitting = false;
    double m_delayLeft = 0.0;
    double m_cycleTime = 0.0;    // seconds into the current emission cycle
    long long m_rateEmitted = 0; // particles emitted by rate in this cycle
    std::size_t m_nextBurst = 0;
};

} // namespace eng
