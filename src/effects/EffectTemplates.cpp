#include "effects/EffectTemplates.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/PlayEffectSound.h"
#include "effects/EffectManager.h"
#include "effects/EffectTemplate.h"
#include "effects/ItemEffect.h"
#include "effects/ParticleManager.h"
#include "effects/ParticleShadow.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLoader.h"

namespace m3
{

using nlohmann::json;
using FactoryResult = eng::Result<std::unique_ptr<eng::Component>, std::string>;
namespace P = eng::TemplateProps;

namespace
{

FactoryResult MakeEmitter(const json& p, eng::IRandom& random)
{
    const auto system = p.find("system");
    if (system == p.end()) return FactoryResult::Fail("\"system\" (the particle system) is missing");
    auto desc = eng::ParticleSystemDesc::FromJson(*system);
    if (!desc) return FactoryResult::Fail("\"system\" is not a valid particle system");
    auto c = std::make_unique<eng::ParticleEmitter>(std::move(desc.Value()), random);
    std::string e;
    int tag = 0;
    if (!P::ReadFloat(p, "zOffset", c->zOffset, e) || !P::ReadInt(p, "tag", tag, e)) return FactoryResult::Fail(e);
    if (tag < 0) return FactoryResult::Fail("\"tag\" must not be negative");
    c->tag = static_cast<std::uint32_t>(tag);
    return FactoryResult(std::move(c));
}

FactoryResult MakeParticleManager(const json& p)
{
    auto c = std::make_unique<ParticleManager>();
    std::string e;
    if (!P::ReadStrings(p, "m_ListParticle", c->m_ListParticlePaths, e) ||
        !P::ReadBool(p, "m_One_MatSystem", c->m_One_MatSystem, e) ||
        !P::ReadInt(p, "m_ImageTotalCnt", c->m_ImageTotalCnt, e) ||
        !P::ReadInt(p, "m_ImageBundleCnt", c->m_ImageBundleCnt, e) ||
        !P::ReadBool(p, "m_ImageRandom", c->m_ImageRandom, e) ||
        !P::ReadInt(p, "m_ImageRandomCnt", c->m_ImageRandomCnt, e))
        return FactoryResult::Fail(e);
    if (c->m_ListParticlePaths.empty()) return FactoryResult::Fail("\"m_ListParticle\" names no particle system");
    return FactoryResult(std::move(c));
}

FactoryResult MakeItemEffect(const json& p)
{
    auto c = std::make_unique<ItemEffect>();
    std::string e;
    if (!P::ReadString(p, "Shine", c->ShinePath, e) || !P::ReadString(p, "Ring", c->RingPath, e) ||
        !P::ReadString(p, "Powder", c->PowderPath, e) || !P::ReadString(p, "Flash", c->FlashPath, e))
        return FactoryResult::Fail(e);
    return FactoryResult(std::move(c));
}

FactoryResult MakeParticleShadow(const json& p)
{
    auto c = std::make_unique<ParticleShadow>();
    std::string e;
    if (!P::ReadFloat(p, "m_Height", c->m_Height, e) || !P::ReadFloat(p, "m_Size", c->m_Size, e) ||
        !P::ReadFloat(p, "m_Alpha", c->m_Alpha, e))
        return FactoryResult::Fail(e);
    return FactoryResult(std::move(c));
}

FactoryResult MakePlayEffectSound(const json& p)
{
    auto c = std::make_unique<PlayEffectSound>();
    std::string e;
    if (!P::ReadString(p, "m_Clip", c->m_Clip, e)) return FactoryResult::Fail(e);
    return FactoryResult(std::move(c));
}

} // namespace

void RegisterEffectComponents(eng::TemplateLoader& loader, eng::IRandom& random)
{
    loader.Register("ParticleEmitter", [&random](const json& p) { return MakeEmitter(p, random); });
    loader.Register("ParticleManager", MakeParticleManager);
    loader.Register("ItemEffect", MakeItemEffect);
    loader.Register("ParticleShadow", MakeParticleShadow);
    loader.Register("PlayEffectSound", MakePlayEffectSound);
}

EffectTemplateLoad LoadEffectTemplates(eng::Scene& scene, const eng::TemplateLoader& loader,
                                       const std::filesystem::path& folder, eng::Object& container,
                                       EffectManager& manager)
{
    EffectTemplateLoad result;
    for (const auto& [which, name] : kEffectTemplateNames)
    {
        const std::filesystem::path file = folder / (std::string(name) + ".json");
        auto built = loader.LoadFile(scene, file, &container);
        if (!built)
        {
            result.errors.push_back(built.Error().message);
            eng::LogWarn("effects", "effect left out: " + built.Error().message);
            manager.SetTemplate(which, nullptr);
            continue;
        }
        manager.SetTemplate(which, built.Value());
        ++result.loaded;
    }
    return result;
}

} // namespace m3
