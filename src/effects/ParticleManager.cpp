/*
 * Drives the particle systems below one object as a single effect. The play variants share one
 * path: clear all systems, place the object, set frames or colours where asked, start, and
 * schedule the return to the pool for when the longest system is over. Systems are kept as handles
 * in numbered slots and looked up at each use, so a missing one is skipped. Start colours are
 * saved before the first tint and put back on return, so the next user of the instance finds them
 * unchanged.
 */
#include "effects/ParticleManager.h"

#include <algorithm>

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace m3
{

void ParticleManager::OnCreated()
{
    m_ListParticle.clear();
    for (const std::string& path : m_ListParticlePaths)
    {
        // A path without an emitter still takes a slot, so indexes keep matching the path list.
        eng::Object* o = path.empty() ? nullptr : GetObject().FindChild(path);
        m_ListParticle.push_back(o && o->Get<eng::ParticleEmitter>() ? o->GetHandle() : eng::ObjectHandle{});
    }
}

eng::ParticleEmitter* ParticleManager::System(std::size_t slot) const
{
    if (slot >= m_ListParticle.size() || !m_ListParticle[slot]) return nullptr;
    eng::Object* o = GetScene().Get(m_ListParticle[slot]);
    return o ? o->Get<eng::ParticleEmitter>() : nullptr;
}

void ParticleManager::TintKeepingAlpha(eng::ParticleEmitter& system, eng::Color color)
{
    eng::ParticleColorRange c = system.System().StartColor();
    c.min = {color.r, color.g, color.b, c.min.a};
    c.max = {color.r, color.g, color.b, c.max.a};
    system.System().SetStartColor(c);
}

void ParticleManager::Place(eng::Vec3 pos, float z) { GetObject().SetWorldPosition({pos.x, pos.y, pos.z + z}); }

void ParticleManager::Stop()
{
    for (std::size_t i = 0; i < m_ListParticle.size(); ++i)
        if (eng::ParticleEmitter* s = System(i)) s->System().Stop(eng::ParticleStop::StopEmittingAndClear);
}

void ParticleManager::Play()
{
    for (std::size_t i = 0; i < m_ListParticle.size(); ++i)
        if (eng::ParticleEmitter* s = System(i)) s->System().Play();
}

void ParticleManager::Play(eng::Vec3 pos, int tex_index, float z)
{
    Stop();
    Place(pos, z);
    if (m_One_MatSystem) OneMatSystem(tex_index);
    Play();
    ParticleDestroy();
}

void ParticleManager::RecordBaseColors()
{
    // Once per instance, before its first tint: these are the template's own colours.
    if (!baseColors.empty()) return;
    for (std::size_t i = 0; i < m_ListParticle.size(); ++i)
    {
        const eng::ParticleEmitter* s = System(i);
        baseColors.push_back(s ? s->System().StartColor() : eng::ParticleColorRange{});
    }
}

void ParticleManager::Play(eng::Vec3 pos, eng::Color color, float size, float z)
{
    Stop();
    Place(pos, z);
    RecordBaseColors();
    for (std::size_t i = 0; i < m_ListParticle.size(); ++i)
    {
        eng::ParticleEmitter* s = System(i);
        if (!s) continue;
        TintKeepingAlpha(*s, color);
        s->GetObject().SetLocalScale({size, size, size});
    }
    Play();
    ParticleDestroy();
}

void ParticleManager::Play(eng::Vec3 pos, std::span<const eng::Color> colors, float z)
{
    Stop();
    Place(pos, z);
    RecordBaseColors();
    std::size_t k = 0; // counts the systems present, so an empty slot does not shift the colours
    // An empty list ends the loop at once, which keeps the modulo below from dividing by zero; two
    // colours over three systems go out as 0, 1, 0.
    for (std::size_t i = 0; i < m_ListParticle.size() && !colors.empty(); ++i)
    {
        eng::ParticleEmitter* s = System(i);
        if (!s) continue;
        TintKeepingAlpha(*s, colors[k++ % colors.size()]);
    }
    Play();
    ParticleDestroy();
}

void ParticleManager::PlayOne(eng::Vec3 pos, int index, float z)
{
    Stop();
    Place(pos, z);
    // An index outside the list starts nothing, but the return is still scheduled, so the instance
    // does not stay out.
    if (index >= 0)
        if (eng::ParticleEmitter* s = System(static_cast<std::size_t>(index))) s->System().Play();
    ParticleDestroy();
}

void ParticleManager::OneMatSystem(int tex_index)
{
    bool any = false;
    for (std::size_t i = 0; i < m_ListParticle.size(); ++i)
        any = any || System(i);
    // Only the frame choice is given up here; the calling Play goes on with the frames the systems
    // already have.
    if (!any || m_ImageTotalCnt < 1 || m_ImageBundleCnt < 1)
    {
        Util::Debug::LogError("EffectManager Setting " + GetObject().Name());
        return;
    }
    const int a = tex_index * m_ImageBundleCnt;
    const float u = 1.0f / static_cast<float>(m_ImageTotalCnt);
    for (std::size_t i = 0; i < m_ListParticle.size(); ++i)
    {
        eng::ParticleEmitter* s = System(i);
        if (!s) continue;
        if (m_ImageRandom)
        {
            // With 16 images, bundles of 4 and tex_index 3, a is 12: a random count of 4 ends at
            // 16 and gives 0.75 to 1, while 5 would pass the end, so top falls back to 12 and both
            // limits are 0.75.
            const int top = a + m_ImageRandomCnt > m_ImageTotalCnt ? a : a + m_ImageRandomCnt;
            constant = u * static_cast<float>(a);
            s->System().SetSheetFrames(eng::ParticleFrameMode::RandomBetween, constant, u * static_cast<float>(top));
        }
        else
        {
            // Each slot takes its own image: with 10 images, bundles of 2 and tex_index 3, slot 1
            // gets image 7, or 0.7. Missing systems count too.
            constant = u * static_cast<float>(a + static_cast<int>(i));
            s->System().SetSheetFrames(eng::ParticleFrameMode::Constant, constant, constant);
        }
    }
}

void ParticleManager::ParticleDestroy()
{
    DestroyItem = 0.0f;
    for (std::size_t i = 0; i < m_ListParticle.size(); ++i)
    {
        const eng::ParticleEmitter* s = System(i);
        if (!s) continue;
        // A system running 0.8 s whose particles live 1.2 s needs 2 s; the longest such sum wins,
        // and no system at all gives 0.
        particletime = s->System().Duration() + s->System().StartLifetime();
        DestroyItem = std::max(DestroyItem, particletime);
    }
    // The return time is fixed now; a play of an instance still out replaces its earlier return.
    CancelInvoke(m_restore);
    m_restore = Invoke(DestroyItem, [this] { Restore(); });
}

void ParticleManager::Restore()
{
    CancelInvoke(m_restore);
    m_restore = {};
    // Empty when this instance was never tinted, and then there is nothing to undo.
    if (!baseColors.empty() && baseColors.size() == m_ListParticle.size())
        for (std::size_t i = 0; i < m_ListParticle.size(); ++i)
            if (eng::ParticleEmitter* s = System(i)) s->System().SetStartColor(baseColors[i]);
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&GetObject());
}

} // namespace m3
