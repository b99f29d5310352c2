/*
 * Runs a particle system for a UI object, made on the first play for which the canvas offers a
 * random source. Update follows the object's pose and simulates; Draw lets the system fill a
 * private list, then passes its commands to the frame with the canvas's space and the ancestors'
 * alpha and clip applied.
 */
#include "engine/ui/UiParticles.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAncestry.h"
#include "engine/ui/UiContext.h"

namespace eng
{

UiParticles::UiParticles(const UiParticles& other)
    : ComponentT<UiParticles>(other), desc(other.desc), playOnEnable(other.playOnEnable), tag(other.tag)
{
}

UiParticles::~UiParticles() = default;

bool UiParticles::EnsureSystem()
{
    if (m_system) return true;
    const Canvas* canvas = Canvas::Of(GetObject());
    if (!canvas || !canvas->context || !canvas->context->random) return false;
    m_system = std::make_unique<ParticleSystem>(desc, *canvas->context->random);
    // A new system has not looked up its textures yet, so the next Draw must do it again.
    m_resolved = false;
    return true;
}

ParticleTransform UiParticles::PoseNow() const
{
    const Affine m = GetObject().WorldMatrix();
    ParticleTransform p;
    p.position = {m.t.x, m.t.y};
    // Scale is the length of the matrix's x and y columns, so it is never negative. Columns (0, 2)
    // and (-3, 0) give scale (2, 3) and a rotation of 90 degrees.
    p.scale = {std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0]),
               std::sqrt(m.m[0][1] * m.m[0][1] + m.m[1][1] * m.m[1][1])};
    p.rotation = std::atan2(m.m[1][0], m.m[0][0]) * 57.29578f;
    return p;
}

void UiParticles::SetDesc(ParticleSystemDesc d)
{
    // Read before the system and the pending flag are dropped. A play still waiting for its
    // context counts as playing.
    const bool wasPlaying = (m_system && m_system->IsEmitting()) || m_playPending;
    desc = std::move(d);
    m_system.reset();
    m_playPending = false;
    if (wasPlaying) Play();
}

void UiParticles::Play()
{
    m_playPending = !EnsureSystem();
    if (m_playPending) return;
    m_system->SetTransform(PoseNow());
    m_system->Play();
}

void UiParticles::Stop(ParticleStop how)
{
    // Otherwise a play still waiting for the context would start in a later Update, after the
    // stop.
    m_playPending = false;
    if (m_system) m_system->Stop(how);
}

void UiParticles::OnActivated()
{
    if (playOnEnable) Play();
}

void UiParticles::OnDeactivated() { Stop(ParticleStop::StopEmittingAndClear); }

void UiParticles::Update(const FrameTime& t)
{
    if (m_playPending)
    {
        Play();
        if (m_playPending && !m_warned)
            LogWarn("ui", "particles on '" + GetObject().Name() + "' have no canvas context with a random source");
        m_warned = m_warned || m_playPending;
    }
    if (!m_system) return;
    m_system->SetTransform(PoseNow());
    m_system->Simulate(t.dt);
}

void UiParticles::Draw(DrawContext& context)
{
    if (!m_system || m_system->ParticleCount() == 0) return;
    const UiAncestry a = ResolveUiAncestry(GetObject());
    if (!a.canvas || a.alpha <= 0.0f) return;
    if (!m_resolved && context.texture)
    {
        m_system->ResolveTexture([&context](std::string_view name) { return context.texture(name, 0, 0); });
        m_resolved = true;
    }
    m_scratch.Clear();
    const float z = GetObject().WorldMatrix().t.z;
    m_system->Draw(m_scratch, PoseNow(), z, tag);
    const auto& verts = m_scratch.Vertices();
    const auto& idx = m_scratch.Indices();
    for (const DrawCommand& c : m_scratch.Commands())
    {
        // Vertices are copied so their alpha can change. The indices pass unchanged and so must
        // count from the command's first vertex: with firstVertex 4 and vertexCount 4, index 0
        // means vertex 4.
        m_vertexScratch.assign(verts.begin() + c.firstVertex, verts.begin() + c.firstVertex + c.vertexCount);
        for (Vertex& v : m_vertexScratch)
            v.color.a *= a.alpha;
        DrawCommand& out = context.list.AddMesh(c.texture, a.canvas->space, c.z, m_vertexScratch,
                                                std::span<const int>(idx.data() + c.firstIndex, c.indexCount));
        out.tag = c.tag;
        out.hasClip = a.hasClip;
        out.clip = a.clip;
    }
}

} // namespace eng
