#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace eng
{
class IRandom;
class Object;
class Scene;
class TemplateLoader;
} // namespace eng

namespace m3
{

class EffectManager;

// Registers the effect components with the loader under their class names: ParticleEmitter (properties:
// "system" = a particle system desc, "zOffset", "tag"), ParticleManager, ItemEffect, ParticleShadow and
// PlayEffectSound, with their template settings as properties. Particle systems draw their random numbers from
// random, which is borrowed and must outlive every scene built with the loader.
void RegisterEffectComponents(eng::TemplateLoader& loader, eng::IRandom& random);

struct EffectTemplateLoad
{
    int loaded = 0;
    std::vector<std::string> errors; // one line per template left out, naming its file
};

// Loads <folder>/<name>.json for each of the 33 effect templates under container (keep it inactive) and hands
// each to the manager. A missing or broken file is logged and leaves only that effect out: play goes on without it.
[[nodiscard]] EffectTemplateLoad LoadEffectTemplates(eng::Scene& scene, const eng::TemplateLoader& loader,
                                                     const std::filesystem::path& folder, eng::Object& container,
                                                     EffectManager& manager);

} // namespace m3
