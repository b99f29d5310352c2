#include "engine/particles/ParticleEmitter.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng
{

ParticleEmitter::ParticleEmitter(ParticleSystemDesc desc, IRandom& random)
    : m_random(&random), m_system(std::move(desc), random)
{
}

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : ComponentT<ParticleEmitter>(other), zOffset(other.zOffset), tag(other.tag), m_random(other.m_random),
      m_system(other.m_system.Desc(), *other.m_random)
{
}

ParticleTransform ParticleEmitter::WorldTransform() const
{
    const Object& o = GetObject();
    const Affine world = o.WorldMatrix();
    const Vec3 p = world.t;
    const Vec3 s = world.ColumnScale();
    float rotation = 0.0f;
    for (const Object* q = &o; q; q = q->Parent())
        rotation += q->LocalEuler().z;
    return {{p.x, p.y}, {s.x, s.y}, rotation};
}

void ParticleEmitter::OnDeactivated() { m_system.Stop(ParticleStop::StopEmittingAndClear); }

void ParticleEmitter::Update(const FrameTime& time)
{
    // A pooled effect waits stopped most of its life: with nothing to emit or age there is nothing to place.
    if (!m_system.IsPlaying()) return;
    // Only births in world space read the pose; a local-space system is placed where it is drawn.
    if (m_system.Desc().simulationSpace == ParticleSpace::World) m_system.SetTransform(WorldTransform());
    m_system.Simulate(time.dt);
}

void ParticleEmitter::Draw(DrawContext& context)
{
    if (m_system.ParticleCount() == 0) return;
    if (!m_textureResolved && context.texture)
    {
        // Sheets and sprites are rastered at the file's own size: particles are small and many share it.
        m_system.ResolveTexture([&](std::string_view name) { return context.texture(name, 0, 0); });
        m_textureResolved = true;
    }
    m_system.Draw(context.list, WorldTransform(), GetObject().WorldPosition().z + zOffset, tag);
}

} // namespace eng
