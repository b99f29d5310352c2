/*
 * Mirrors the live particles of one emitter into a second emitter on a child object, darkened,
 * shrunk and raised. OnCreated finds the source on its own object and adopts or builds the child;
 * LateUpdate then hands the child a changed copy of the source's particles. Both are held as
 * handles and looked up again at each use, so when either cannot be found the copying is skipped.
 */
#include "effects/ParticleShadow.h"

#include "effects/EffectManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace m3
{

// The handles and the particle buffer keep their defaults, because the original's handles name the
// original's objects; OnCreated fills them for the copy.
ParticleShadow::ParticleShadow(const ParticleShadow& other)
    : eng::ComponentT<ParticleShadow>(other), m_Height(other.m_Height), m_Size(other.m_Size), m_Alpha(other.m_Alpha)
{
}

eng::ParticleEmitter* ParticleShadow::Source() const
{
    eng::Object* o = GetScene().Get(m_System);
    return o ? o->Get<eng::ParticleEmitter>() : nullptr;
}

eng::ParticleEmitter* ParticleShadow::Shadow() const
{
    eng::Object* o = GetScene().Get(m_Shadow);
    return o ? o->Get<eng::ParticleEmitter>() : nullptr;
}

void ParticleShadow::OnCreated()
{
    eng::Object& self = GetObject();
    eng::ParticleEmitter* source = self.Get<eng::ParticleEmitter>();
    m_System = source ? self.GetHandle() : eng::ObjectHandle{};
    m_Shadow = {};
    // A copy of a template that already had its shadow brings the child along: adopt it.
    for (eng::Object* child : self.Children())
        if (child->Name() == "shadow" && child->Get<eng::ParticleEmitter>()) m_Shadow = child->GetHandle();
    // An adopted child is enough: building another here would draw the shadow twice.
    if (m_Shadow || !source) return;
    const EffectManager* mgr = EffectManager::Instance();
    if (!mgr || !mgr->Shadow) return;

    const eng::ParticleSystemDesc& from = source->System().Desc();
    m_Particles.reserve(static_cast<std::size_t>(from.maxParticles));
    // The copy never emits by itself: each frame it is handed the source's particles.
    eng::ParticleSystemDesc d;
    // Sharing the simulation space lets positions be copied without conversion, and sharing the
    // lifetime curves makes the shadow fade and resize in step with its source.
    d.simulationSpace = from.simulationSpace;
    d.rateOverTime = 0.0f;
    d.maxParticles = from.maxParticles;
    d.sprite = from.sprite;
    d.textureSheet = from.textureSheet;
    d.colorOverLifetime = from.colorOverLifetime;
    d.sizeOverLifetime = from.sizeOverLifetime;
    eng::Object& child = GetScene().Create("shadow", &self);
    child.SetLocalPosition({});
    child.SetLocalEuler({});
    child.Add<eng::ParticleEmitter>(std::move(d), source->Random()).zOffset = source->zOffset + kBehind;
    m_Shadow = child.GetHandle();
}

void ParticleShadow::LateUpdate(const eng::FrameTime&)
{
    eng::ParticleEmitter* shadow = Shadow();
    eng::ParticleEmitter* source = Source();
    if (!shadow || !source) return;
    const auto live = source->System().Particles();
    // The changes below are made in this buffer, so the source's own particles stay as they are.
    m_Particles.assign(live.begin(), live.end());
    for (eng::Particle& p : m_Particles)
    {
        p.position.y += m_Height;
        p.startSize *= m_Size;
        // Black with scaled alpha: at the default 0.5, a particle of alpha 0.8 casts a shadow of
        // alpha 0.4.
        p.startColor = {0.0f, 0.0f, 0.0f, p.startColor.a * m_Alpha};
    }
    shadow->System().SetParticles(m_Particles);
    // Copied again each frame, so a sheet changed on the source after creation reaches the shadow
    // too.
    if (shadow->System().Desc().textureSheet.enabled)
        shadow->System().SetTextureSheet(source->System().Desc().textureSheet);
}

} // namespace m3
