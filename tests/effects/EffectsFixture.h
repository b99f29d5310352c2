#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "effects/EffectManager.h"
#include "effects/ParticleManager.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Engine.h"

namespace m3::test
{

// One particle system of a hand-made template.
struct SystemSpec
{
    std::string name;
    float duration = 1.0f;
    float lifetime = 0.5f;
    eng::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int tiles = 1; // frames of its sheet, in one row
};

// A scene with a pool, a game field and an effect manager, and helpers that build effect templates in code.
struct EffectsFixture : ::testing::Test
{
    eng::SeededRandom random{7};
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    SceneContext context{scene};
    SceneContext::Bind bound{context};
    ObjectPool& pool = scene.Create("ObjectPool").Add<ObjectPool>();
    eng::Object& field = scene.Create("GameField");
    EffectManager& mgr = scene.Create("EffectManager").Add<EffectManager>();

    EffectsFixture() { mgr.SetGameField(&field); }

    eng::Object& AddSystem(eng::Object& parent, const SystemSpec& s)
    {
        eng::ParticleSystemDesc d;
        d.duration = s.duration;
        d.startLifetime = {s.lifetime, s.lifetime};
        d.startColor = {s.color, s.color, false};
        d.bursts = {{0.0f, 3}};
        d.maxParticles = 8;
        d.textureSheet.enabled = s.tiles > 1;
        d.textureSheet.tilesX = s.tiles;
        eng::Object& o = scene.Create(s.name, &parent);
        o.Add<eng::ParticleEmitter>(std::move(d), random);
        return o;
    }

    // An inactive template registered with the manager; paths name the slots ("" = an empty slot).
    eng::Object& MakeParticleTemplate(EffectTemplate which, const std::vector<SystemSpec>& systems,
                                      std::vector<std::string> paths, int totalFrames = 0, int bundle = 0)
    {
        eng::Object& t = scene.Create(std::string(EffectTemplateName(which)));
        t.SetActive(false);
        for (const SystemSpec& s : systems)
            AddSystem(t, s);
        ParticleManager pm;
        pm.m_ListParticlePaths = std::move(paths);
        pm.m_ImageTotalCnt = totalFrames;
        pm.m_ImageBundleCnt = bundle;
        t.Add<ParticleManager>(pm);
        mgr.SetTemplate(which, &t);
        return t;
    }

    void StepSeconds(float seconds)
    {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Step();
    }

    // The instance out in the field (the only active child there), or null.
    ParticleManager* Active()
    {
        for (eng::Object* c : field.Children())
            if (c->ActiveSelf())
                if (auto* p = c->Get<ParticleManager>()) return p;
        return nullptr;
    }
};

} // namespace m3::test
