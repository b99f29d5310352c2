#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/particles/ParticleSystemDesc.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

// A one-shot particle effect on a pooled template: plays its particle systems at a world position, with a
// texture-sheet choice or a tint, and gives its object back to the pool when the longest system has run out.
class ParticleManager final : public eng::ComponentT<ParticleManager>
{
public:
    // Template data: the path below this object of each particle system; "" (or a path that finds no system)
    // is an empty slot, skipped everywhere.
    std::vector<std::string> m_ListParticlePaths;
    bool m_One_MatSystem = true; // choose texture-sheet frames by the texture index
    int m_ImageTotalCnt = 0;     // frames in the sheet
    int m_ImageBundleCnt = 0;    // frames per texture index (one bundle per colour or level)
    bool m_ImageRandom = false;  // each particle takes a random frame within a span
    int m_ImageRandomCnt = 0;    // width of that span, in frames

    float DestroyItem = 0.0f;  // seconds until the effect returns itself, set at each play
    float particletime = 0.0f; // the last system's duration plus lifetime, set at each play
    float constant = 0.0f;     // the sheet value chosen last
    // The systems' start colours as the template defines them, one per slot (empty slots included, so the
    // colours go back to the right systems); recorded at the first tint and kept for the instance's life.
    std::vector<eng::ParticleColorRange> baseColors;

    void OnCreated() override; // finds the systems of its own copy

    void Play(eng::Vec3 pos, int tex_index, float z);                      // with the texture choice
    void Play(eng::Vec3 pos, eng::Color color, float size, float z);       // tinted and scaled
    void Play(eng::Vec3 pos, std::span<const eng::Color> colors, float z); // slot k takes colour k mod n
    void PlayOne(eng::Vec3 pos, int index, float z);                       // only the system at index
    void Stop();                                                           // every system, its particles cleared
    void Play();                                                           // every system
    void OneMatSystem(int tex_index);
    void ParticleDestroy(); // computes DestroyItem and schedules Restore
    void Restore();         // the template colours back, then the object back to the pool

    // Sets a system's start colour to color's red, green and blue; each end of its start colour keeps its alpha.
    static void TintKeepingAlpha(eng::ParticleEmitter& system, eng::Color color);

    [[nodiscard]] std::size_t SlotCount() const { return m_ListParticle.size(); }
    [[nodiscard]] eng::ParticleEmitter* System(std::size_t slot) const; // null for an empty slot

private:
    void Place(eng::Vec3 pos, float z);
    void RecordBaseColors();

    std::vector<eng::ObjectHandle> m_ListParticle; // resolved from the paths; null = empty slot
    eng::InvokeId m_restore;
};

} // namespace m3
