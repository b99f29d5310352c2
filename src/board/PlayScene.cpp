#include "board/PlayScene.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "board/PlayTemplates.h"
#include "core/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLoader.h"
#include "obstacles/PanelManager.h"
#include "pieces/ItemManager.h"

namespace m3 {

eng::Result<PlayScene, std::string> BuildPlayScene(eng::Scene& scene, const PlaySceneOptions& options)
{
    using R = eng::Result<PlayScene, std::string>;
    PlayScene play;
    PlayContext& ctx = PlayContext::For(scene);
    ctx.SetRandom(options.random);

    play.pool = ObjectPool::Instance();
    if (!play.pool || &play.pool->GetScene() != &scene) play.pool = &scene.Create("ObjectPool").Add<ObjectPool>();
    play.templates = &scene.Create("Templates");
    play.templates->SetActive(false);
    play.items = &scene.Create("ItemManager").Add<ItemManager>();
    play.panels = &scene.Create("PanelManager").Add<PanelManager>();
    play.gameField = &scene.Create("GameField");
    play.match = &scene.Create("MatchManager").Add<MatchManager>();

    MatchManager& mm = *play.match;
    mm.m_gameField = play.gameField;
    mm.m_itemMgr = play.items;
    mm.m_panelMgr = play.panels;
    mm.m_ui = options.ui;
    mm.m_sound = options.sound;
    mm.stageFailCount = options.stageFailCount;
    play.items->MatchMgr = &mm;
    play.items->loadMysteryData = options.loadMysteryData;
    play.items->loadSTreeData = options.loadSTreeData;

    eng::TemplateLoader loader;
    RegisterPlayComponents(loader);
    auto loaded = LoadPlayTemplates(scene, loader, options.templates, *play.templates, mm, *play.items, *play.panels);
    if (!loaded) return R::Fail(loaded.Error());
    mm.BoardCreate();
    return R(play);
}

bool StartPlayStage(PlayScene& play, const PlaySceneOptions& options, int stage)
{
    if (!options.loadStage)
    {
        eng::LogError("stage", "no stage loader; stage " + std::to_string(stage) + " not started");
        return false;
    }
    auto loaded = options.loadStage(stage);
    if (!loaded)
    {
        eng::LogError("stage", "stage " + std::to_string(stage) + " did not load: " + loaded.Error().Describe());
        return false;
    }
    play.match->m_StageIndex = stage;
    return play.match->SetUpStage(loaded.Value());
}

} // namespace m3
