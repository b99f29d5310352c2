#pragma once
// A stage as the game plays it, for the benchmarks: the play scene with its pooled effects, stepped frame by frame.
#include <fstream>
#include <sstream>
#include <string>

#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "board/PlayScene.h"
#include "core/SceneContext.h"
#include "effects/EffectManager.h"
#include "effects/EffectTemplates.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TemplateLoader.h"
#include "stage/DataManager.h"

namespace bench
{

// Stage `number` from a folder of the source tree (the shipped stages unless told).
inline m3::Stage StageFile(int number, const char* folder = "/assets/Data/Stage/")
{
    std::ifstream in(std::string(M3_SOURCE_DIR) + folder + std::to_string(number) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
    return stage.Ok() ? stage.Value() : m3::Stage{};
}

// The board as the game plays it: the play scene and its pooled effects.
struct Play
{
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    eng::SeededRandom random{7};
    eng::SeededRandom effectRandom{8};
    m3::PlayScene play;

    Play()
    {
        eng::Scene& scene = engine.GetScene();
        m3::PlaySceneOptions options;
        const std::string templates = std::string(M3_SOURCE_DIR) + "/assets/templates";
        options.templates = templates;
        options.random = &random;
        // The play's own effects (the pieces' glows, the panels' particles) draw from the same reseedable source.
        m3::PlayContext::For(scene).SetEffectRandom(&effectRandom);
        auto built = m3::BuildPlayScene(scene, options);
        if (!built) return;
        play = built.Value();
        eng::TemplateLoader loader;
        m3::RegisterEffectComponents(loader, effectRandom);
        eng::Object& container = scene.Create("EffectTemplates");
        container.SetActive(false);
        m3::EffectManager& effects = scene.Create("EffectManager").Add<m3::EffectManager>();
        (void)m3::LoadEffectTemplates(scene, loader, templates + "/effects", container, effects);
        effects.SetGameField(play.gameField);
    }
    ~Play() = default;

    bool Waiting() const
    {
        const m3::MatchManager& mm = *play.match;
        return mm.m_MatchState == m3::MatchState::Playing && mm.m_StepType == m3::StepType::Wait && !mm.isSwitching;
    }
    bool RunUntilWait(int cap)
    {
        for (int i = 0; i < cap && !Waiting(); ++i)
            engine.Step();
        return Waiting();
    }
};

} // namespace bench
