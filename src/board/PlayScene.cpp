#include "board/PlayScene.h"

#include "effects/EffectTemplates.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/UiComponents.h"

#include "abilities/AbilityManager.h"
#include "board/Board.h"
#include "board/BoardBrust.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "board/PlayTemplates.h"
#include "core/ObjectPool.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "obstacles/PanelManager.h"
#include "pieces/ItemManager.h"

namespace m3
{

namespace
{
BoardBrust s_boardBrust; // holds no state: every call goes to the cell it names
} // namespace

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
    play.missions = &scene.Create("MissionManager").Add<MissionManager>();
    play.match = &scene.Create("MatchManager").Add<MatchManager>();
    play.abilities = &scene.Create("AbilityManager").Add<AbilityManager>();

    MatchManager& mm = *play.match;
    mm.m_gameField = play.gameField;
    mm.m_itemMgr = play.items;
    mm.m_panelMgr = play.panels;
    mm.m_ui = options.ui;
    mm.m_sound = options.sound;
    mm.m_services = options.services;
    mm.m_pointer = options.pointer;
    if (!options.backSprites.empty())
    {
        // Behind everything the board draws, filling the camera's view.
        eng::Object& back = scene.Create("Background");
        back.SetLocalPosition({0.0f, 0.0f, 5.0f});
        mm.m_Background = &back.Add<eng::SpriteRenderer>();
        mm.m_Background->sprite = options.backSprites.front();
        mm.m_backSprite = options.backSprites;
    }
    mm.m_cameraHalfHeight = options.cameraHalfHeight;
    mm.m_gameMgr = options.game;
    mm.SetBackgroundSize();
    mm.stageFailCount = options.stageFailCount;
    mm.stageFinished = options.stageFinished;
    mm.stageCleared = options.stageCleared;
    mm.viewZoom = options.viewZoom;
    mm.m_windows = options.windows;
    mm.loadStage = options.loadStage;
    mm.m_missionMgr = play.missions;
    play.missions->Matchmgr = &mm;
    play.missions->MatchUI = options.ui;
    play.abilities->m_MatchMgr = &mm;
    play.abilities->m_BoardBrust = &s_boardBrust;
    MissionManager* missions = play.missions;
    play.abilities->missionApply = [missions](eng::Object& target, MissionType type, MissionKind kind)
    { missions->MissionApply(target, type, kind); };
    play.items->MatchMgr = &mm;
    play.items->loadMysteryData = options.loadMysteryData;
    play.items->loadSTreeData = options.loadSTreeData;

    eng::TemplateLoader loader;
    RegisterPlayComponents(loader);
    // The creatures' bodies: skeletons shared by every copy of a piece.
    eng::RegisterSkeletonRenderer(loader, options.templates / "skeletons");
    // The special pieces' extra parts (glow, aura, wisps) are particles and frame animations.
    RegisterEffectComponents(loader, ctx.EffectRandom());
    eng::RegisterUiComponents(loader);
    auto loaded = LoadPlayTemplates(scene, loader, options.templates, *play.templates, mm, *play.items, *play.panels);
    if (!loaded) return R::Fail(loaded.Error());
    mm.BoardCreate();
    play.items->PrefillPools();
    // The routine frames and tween nodes a running stage holds at once, by block size: the peaks of long runs of
    // play and of the heaviest pair of specials, with room to spare, made now rather than in the frame that
    // first reaches them.
    constexpr struct
    {
        std::size_t bytes, count;
    } kPlayBlocks[] = {{64, 96},   {128, 32}, {192, 96}, {256, 192}, {320, 128},
                       {384, 192}, {448, 16}, {512, 16}, {576, 8},   {640, 8}};
    for (const auto& b : kPlayBlocks)
        eng::BlockPool::Reserve(b.bytes, b.count);
    return R(play);
}

bool StartPlayStage(PlayScene& play, const PlaySceneOptions& options, int stage)
{
    (void)options; // the stage loader was handed to the match manager when the scene was built
    // The pointer test makes a default-constructed PlayScene, whose match manager is null, return
    // false instead of being dereferenced.
    return play.match && play.match->StartGame(stage);
}

} // namespace m3
