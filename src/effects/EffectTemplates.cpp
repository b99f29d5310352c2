/*
 * Turns the JSON properties of effect components into the components themselves, then builds the
 * templates and gives them to the effect manager. Each factory copies settings through a property
 * reader and hands its component over only if neither the reader nor its own checks raise an
 * error; otherwise the error text is returned instead. The factories must be registered with a
 * loader before it is used to load the templates, since loading takes it as const and registers
 * nothing. Paths of particle systems are stored as text here and looked up later by each created
 * copy.
 */
#include "effects/EffectTemplates.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/PlayEffectSound.h"
#include "effects/EffectManager.h"
#include "effects/EffectTemplate.h"
#include "effects/GhostEffect.h"
#include "effects/ItemEffect.h"
#include "effects/LineEffect.h"
#include "effects/ParticleManager.h"
#include "effects/ParticleShadow.h"
#include "effects/RainbowConvertEffect.h"
#include "effects/RainbowMoveEffect.h"
#include "effects/SignEffect.h"
#include "effects/SkeletonAniPlay.h"
#include "effects/TwinLineEffect.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/PropertyReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLoader.h"

namespace m3
{

using nlohmann::json;
using FactoryResult = eng::Result<std::unique_ptr<eng::Component>, std::string>;

namespace
{

FactoryResult MakeEmitter(const json& p, eng::IRandom& random)
{
    eng::PropertyReader r(p);
    const json* system = r.Take("system");
    // A null result has two causes: with the reader still Ok the property is simply absent,
    // otherwise the reader's own error says more and is passed on.
    if (!system) return FactoryResult::Fail(r.Ok() ? "\"system\" (the particle system) is missing" : r.Error());
    auto desc = eng::ParticleSystemDesc::FromJson(*system);
    if (!desc) return FactoryResult::Fail("\"system\" is not a valid particle system");
    auto c = std::make_unique<eng::ParticleEmitter>(std::move(desc.Value()), random);
    int tag = 0;
    r.Read("zOffset", c->zOffset);
    r.Read("tag", tag);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    // Checked before the cast to unsigned, which would turn -1 into 4294967295.
    if (tag < 0) return FactoryResult::Fail("\"tag\" must not be negative");
    c->tag = static_cast<std::uint32_t>(tag);
    return FactoryResult(std::move(c));
}

FactoryResult MakeParticleManager(const json& p)
{
    auto c = std::make_unique<ParticleManager>();
    eng::PropertyReader r(p);
    r.Read("m_ListParticle", c->m_ListParticlePaths);
    r.Read("m_One_MatSystem", c->m_One_MatSystem);
    r.Read("m_ImageTotalCnt", c->m_ImageTotalCnt);
    r.Read("m_ImageBundleCnt", c->m_ImageBundleCnt);
    r.Read("m_ImageRandom", c->m_ImageRandom);
    r.Read("m_ImageRandomCnt", c->m_ImageRandomCnt);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    // With no system to measure, the play time would come out as 0 and the instance would go back
    // with nothing shown.
    if (c->m_ListParticlePaths.empty()) return FactoryResult::Fail("\"m_ListParticle\" names no particle system");
    return FactoryResult(std::move(c));
}

FactoryResult MakeItemEffect(const json& p)
{
    auto c = std::make_unique<ItemEffect>();
    eng::PropertyReader r(p);
    r.Read("Shine", c->ShinePath);
    r.Read("Ring", c->RingPath);
    r.Read("Powder", c->PowderPath);
    r.Read("Flash", c->FlashPath);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::move(c));
}

FactoryResult MakeParticleShadow(const json& p)
{
    auto c = std::make_unique<ParticleShadow>();
    eng::PropertyReader r(p);
    r.Read("m_Height", c->m_Height);
    r.Read("m_Size", c->m_Size);
    r.Read("m_Alpha", c->m_Alpha);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::move(c));
}

FactoryResult MakePlayEffectSound(const json& p)
{
    auto c = std::make_unique<PlayEffectSound>();
    eng::PropertyReader r(p);
    r.Read("m_Clip", c->m_Clip);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::move(c));
}

FactoryResult MakeTwinLineEffect(const json& p)
{
    auto c = std::make_unique<TwinLineEffect>();
    eng::PropertyReader r(p);
    r.Read("m_ListLineSpr", c->m_ListLineSpr);
    r.Read("scale_time", c->scale_time);
    r.Read("scale_out", c->scale_out);
    r.Read("move_amount", c->move_amount);
    // Recording the error in the reader lets the Finish below report it, so a time of 0 or less
    // never yields a component.
    if (c->scale_time <= 0.0f) r.Fail("\"scale_time\" must be above 0");
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::move(c));
}

FactoryResult MakeRainbowConvertEffect(const json& p)
{
    auto c = std::make_unique<RainbowConvertEffect>();
    eng::PropertyReader r(p);
    r.Read("lineSprite", c->lineSprite);
    r.Read("lineWidth", c->lineWidth);
    r.Read("LineRow", c->LineRow);
    r.Read("LineCol", c->LineCol);
    r.Read("StartFrame", c->StartFrame);
    r.Read("Vibration", c->Vibration);
    r.Read("Duration", c->Duration);
    // A sheet without rows or columns has no frame to show.
    if (c->LineRow <= 0 || c->LineCol <= 0) r.Fail("\"LineRow\" and \"LineCol\" must be above 0");
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::move(c));
}

FactoryResult MakeSkeletonAniPlay(const json& p)
{
    auto c = std::make_unique<SkeletonAniPlay>();
    eng::PropertyReader r(p);
    // Read as a plain int so that the range can be checked before it becomes a PlayType; the cast
    // comes after Finish, where only 0, 1 and 2 can arrive.
    int type = 0;
    r.Read("loop", c->loop);
    r.Read("playType", type);
    r.Read("timeScale", c->timeScale);
    if (type < 0 || type > 2) r.Fail("\"playType\" must be 0, 1 or 2");
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    c->playType = static_cast<SkeletonAniPlay::PlayType>(type);
    return FactoryResult(std::move(c));
}

FactoryResult MakeLineEffect(const json& p)
{
    auto c = std::make_unique<LineEffect>();
    eng::PropertyReader r(p);
    r.Read("scale_y", c->scale_y);
    r.Read("scale_time", c->scale_time);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::move(c));
}

// For components without template settings; the properties still go through a reader, so an error
// it reports refuses the component just as in the other factories.
template <class T> FactoryResult MakePlain(const json& p)
{
    eng::PropertyReader r(p);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::make_unique<T>());
}

} // namespace

void RegisterEffectComponents(eng::TemplateLoader& loader, eng::IRandom& random)
{
    // The lambda keeps a reference to random, not a copy, so every emitter made through this
    // loader is given the same generator.
    loader.Register("ParticleEmitter", [&random](const json& p) { return MakeEmitter(p, random); });
    loader.Register("ParticleManager", MakeParticleManager);
    loader.Register("ItemEffect", MakeItemEffect);
    loader.Register("ParticleShadow", MakeParticleShadow);
    loader.Register("PlayEffectSound", MakePlayEffectSound);
    loader.Register("TwinLineEffect", MakeTwinLineEffect);
    loader.Register("RainbowConvertEffect", MakeRainbowConvertEffect);
    loader.Register("GhostEffect", MakePlain<GhostEffect>);
    loader.Register("SignEffect", MakePlain<SignEffect>);
    loader.Register("SkeletonAniPlay", MakeSkeletonAniPlay);
    loader.Register("LineEffect", MakeLineEffect);
    loader.Register("RainbowMoveEffect", MakePlain<RainbowMoveEffect>);
}

EffectTemplateLoad LoadEffectTemplates(eng::Scene& scene, const eng::TemplateLoader& loader,
                                       const std::filesystem::path& folder, eng::Object& container,
                                       EffectManager& manager)
{
    EffectTemplateLoad result;
    // Each row ends in exactly one of the two results, so 31 templates loaded go with 2 error
    // lines.
    for (const auto& [which, name] : kEffectTemplateNames)
    {
        // With the folder assets/effects, the donut's row gives
        // assets/effects/PF_DonutEffect.json.
        const std::filesystem::path file = folder / (std::string(name) + ".json");
        auto built = loader.LoadFile(scene, file, &container);
        if (!built)
        {
            result.errors.push_back(built.Error().message);
            eng::LogWarn("effects", "effect left out: " + built.Error().message);
            // Clears the slot, so a template left there by an earlier load is not used in place of
            // the one that failed.
            manager.SetTemplate(which, nullptr);
            continue;
        }
        // The manager only borrows the object, so container has to keep it alive as long as
        // effects are played.
        manager.SetTemplate(which, built.Value());
        ++result.loaded;
    }
    return result;
}

} // namespace m3
