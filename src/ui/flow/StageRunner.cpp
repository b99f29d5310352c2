/*
 * Builds the play scene once, in the constructor, by filling one set of options with callbacks
 * into the save data, the stage loader and this runner. StartGame then lays a stage on that scene,
 * AutoPlay may move in it, BookClear runs when the play reports a clear, and EndGame closes it.
 * Two optionals carry the state: m_play is set once the board was built, m_stage while a stage is
 * in play. Methods that need either one test it first, so they do nothing or answer false when it
 * is empty.
 */
#include "ui/flow/StageRunner.h"

#include <algorithm>
#include <utility>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "core/ClearBooking.h"
#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "core/SoundManager.h"
#include "effects/EffectManager.h"
#include "effects/EffectTemplates.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLoader.h"
#include "ui/hud/UI_ThreeMatch.h"
#include "ui/screens/StageItemManager.h"
#include "ui/tutorial/TutorialManager.h"

namespace m3
{

StageRunnerSettings StageRunnerSettings::From(const eng::Settings& settings, std::filesystem::path templates)
{
    // The match is exact and case-sensitive: "True" or "yes" leaves the shadow off.
    const std::string shadow = settings.GetOr("effectShadow", "");
    return {std::move(templates), settings.GetOr("zipCode", ""), shadow == "true" || shadow == "on" || shadow == "1"};
}

// The callbacks set here capture this runner, the game and the match manager by pointer or
// reference, so the runner must stay at its address and outlive the scene and display that call
// them.
StageRunner::StageRunner(SceneContext& context, const StageRunnerSettings& settings, GameManager& game,
                         UI_ThreeMatch& hud)
    : m_playServices(game, context.analytics), m_game(game)
{
    eng::Scene& scene = *context.scene;
    m_options.ui = &hud;
    m_options.sound = &m_sound;
    m_options.windows = &m_windows;
    m_options.services = &m_playServices;
    m_options.game = &game; // the backdrop follows the shell's camera and screen
    m_options.viewZoom = [&game](float zoom) { game.SetMatchZoom(zoom); };
    m_playServices.onNowPlayStage = [this](int stage)
    {
        if (stageList) stageList->OnStageStarted(stage);
    };
    static const eng::Resources kNoResources; // a context without resources finds no stage
    // Comes before the loader callbacks, which capture the raw pointer: m_data must not be
    // replaced while they can still run. The last stage taken from it is held to at least 1, even
    // when no stage is found.
    m_data = std::make_unique<DataManager>(context.resources ? *context.resources : kNoResources, settings.zipCode);
    // Until every map stage ships, the map and the unlocks stop at the last one that does.
    game.lastStage = std::max(1, m_data->LastShippedStage(GameManager::kLastStage));
    m_options.templates = settings.templates;
    m_options.random = context.random;
    DataManager* data = m_data.get();
    m_options.loadStage = [data](int stage) { return data->LoadStage(stage, 0); };
    // A failed load becomes an empty optional here, so its error text is not passed on.
    m_options.loadMysteryData = [data]() -> std::optional<MysteryData>
    {
        auto r = data->LoadMysteryData(0);
        if (r) return r.Value();
        return std::nullopt;
    };
    m_options.loadSTreeData = [data] { return data->LoadSTreeData(0); };
    // Without a save store the failure streak reads as 0.
    m_options.stageFailCount = [&game](int stage)
    { return game.prefs ? game.m_GameData.SSD_GetData(*game.prefs, stage).m_failCnt : 0; };
    m_options.stageFinished = [&game](int stage, bool isFail)
    {
        // A clear ends the failure streak as part of its booking; only a failure is written here.
        if (isFail && game.prefs) game.m_GameData.SetStageFailStreak(*game.prefs, stage, true);
    };
    m_options.stageCleared = [this](int stage) { BookClear(stage); };
    auto built = BuildPlayScene(scene, m_options);
    if (!built)
    {
        // After this return Ready() stays false and the display's hooks below are not set; a later
        // StartGame goes straight back to the world map.
        eng::LogError("app", "the board cannot be built: " + built.Error());
        return;
    }
    m_play = built.Value();
    const MatchManager* match = m_play->match;
    // These hooks read the match manager when they are called, not now, so the star scores and the
    // bonus state follow whichever stage is loaded.
    hud.inBonusTime = [match] { return match->m_MatchState == MatchState::BonusTime; };
    hud.readStarScores = [match]() -> std::array<std::int64_t, 3> {
        return {match->m_CSD.scoreStar1, match->m_CSD.scoreStar2, match->m_CSD.scoreStar3};
    };
    // Reads m_startingStage and not m_stage, because m_stage is filled in only after the stage has
    // been set up.
    hud.stageNumber = [this] { return m_startingStage; };
    MatchManager* matchMgr = m_play->match;
    hud.onMatchPauseTap = [matchMgr] { matchMgr->MatchPauseTap(); };
    hud.match = matchMgr;
    hud.abilities = m_play->abilities;
    hud.fieldY = [matchMgr] { return matchMgr->m_gameField ? matchMgr->m_gameField->WorldPosition().y : 0.0f; };
    hud.emptyRows = [matchMgr] { return std::pair<int, int>{matchMgr->TopEmptyCnt, matchMgr->BottomEmptyCnt}; };

    // The board's effects: 33 pooled templates under an inactive container, drawn in the board's field.
    eng::TemplateLoader loader;
    RegisterEffectComponents(loader, m_effectRandom);
    eng::Object& container = scene.Create("EffectTemplates");
    container.SetActive(false);
    EffectManager& effects = scene.Create("EffectManager").Add<EffectManager>();
    effects.Shadow = settings.effectShadow; // before the templates load: shadows are built as effects are made
    const EffectTemplateLoad load =
        LoadEffectTemplates(scene, loader, settings.templates / "effects", container, effects);
    // A template that fails to load costs its own effect, not the play: the runner carries on with
    // those that did load.
    if (!load.errors.empty()) eng::LogWarn("app", std::to_string(load.errors.size()) + " effect templates left out");
    effects.SetGameField(m_play->gameField);

    m_play->match->onLeaveStage = [this] { m_game.SetGameState(GAMESTATE::WorldMap); };
}

void StageRunner::Sound::PlayEffect(std::string_view clip)
{
    if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(clip);
}

void StageRunner::Sound::PlayEffect(std::string_view clip, float seconds)
{
    if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(clip, false, seconds);
}

void StageRunner::Sound::PlayBGM(std::string_view clip)
{
    if (SoundManager* s = SoundManager::Instance()) s->PlayBGM(clip, true, true);
}

void StageRunner::Sound::StopBGM(float fadeSeconds)
{
    // The fade flag is derived from the time: 0.5 passes true with 0.5, while 0 or a negative
    // value passes false.
    if (SoundManager* s = SoundManager::Instance()) s->StopBGM(fadeSeconds > 0.0f, fadeSeconds);
}

void StageRunner::AutoPlay(AutoPlayer player)
{
    if (!m_play || !m_stage) return;
    m_autoplay.player = player;
    // Runs before the tutorial branch, so a turn on a tutorial page is observed too, though it
    // adds nothing to the move count.
    m_autoplay.Observe(*m_play->match);
    if (tutorial && tutorial->isTutorial())
    {
        // A page accepts only the swap it teaches, or its Next button.
        tutorial->AutoPlay();
        return;
    }
    // Counts a move only when the call reports that one was made, so frames in which the board is
    // busy leave the count alone.
    if (AutoPlayTurn(*m_play->match, player)) ++m_autoplay.moves;
}

bool StageRunner::StageOver() const
{
    // The stage test matters after EndGame: the match may still hold its final state, but with
    // m_stage empty the answer is false.
    if (!m_play || !m_stage) return false;
    const MatchState s = m_play->match->m_MatchState;
    return s == MatchState::GameClear || s == MatchState::GameFail;
}

void StageRunner::BookClear(int stage)
{
    // Gathers the result while the match still holds it; without a play scene the score and both
    // star limits go in as 0.
    const MatchManager* match = m_play ? m_play->match : nullptr;
    ClearBooking::Request clear;
    clear.stage = stage;
    clear.score = match ? match->GameScore : 0;
    clear.scoreStar2 = match ? match->m_CSD.scoreStar2 : 0;
    clear.scoreStar3 = match ? match->m_CSD.scoreStar3 : 0;
    clear.lastStage = m_game.lastStage;
    clear.fromEditor = m_game.isPlayFromEditor;
    // One booking feeds both the analytics and the result window, so the two show the same counts.
    // It has to precede the stage list's call below, which reads currentStage after the booking
    // may have moved it on. Without a save store an unbooked result takes its place, and the rest
    // runs the same way.
    const ClearBooking booking =
        m_game.prefs ? ClearBooking::Book(m_game.m_GameData, *m_game.prefs, clear) : ClearBooking::Unbooked(clear);
    m_playServices.ClearBooked(booking);
    m_windows.ClearBooked(booking);
    // The map replays the stars of every clear and opens what the booking opened.
    if (stageList) stageList->OnStageCleared(stage, m_game.m_GameData.gameInfo.currentStage);
}

std::optional<eng::Vec3> StageRunner::CellWorldPosition(int x, int y) const
{
    const Board* cell = m_play ? m_play->match->GetBoard(x, y) : nullptr;
    if (!cell) return std::nullopt;
    return cell->GetObject().WorldPosition();
}

bool StageRunner::IsPaused() { return m_play && m_play->match->MatchPause; }

bool StageRunner::IsStepClear() { return m_play && m_play->match->m_StepType == StepType::Clear; }

void StageRunner::StartGame(int stage)
{
    // Set before the stage is laid out, since the display may ask for the number during set-up.
    m_startingStage = stage;
    // A fresh log, so moves from the previous stage do not count towards this one.
    m_autoplay = {};
    if (!m_play || !StartPlayStage(*m_play, m_options, stage))
    {
        // The stage cannot be played: back to where the player came from, never a half-built board.
        m_startFailed = true;
        eng::LogError("app", "stage " + std::to_string(stage) + " cannot start; back to the world map");
        m_game.SetGameState(GAMESTATE::WorldMap);
        return;
    }
    // Reached only after a successful start; from here AutoPlay and StageOver take the stage as
    // being in play.
    m_stage = stage;
}

void StageRunner::EndGame()
{
    // The match ends first, then the stage is forgotten. The play scene itself stays built for the
    // next StartGame.
    if (m_play) m_play->match->EndGame();
    m_stage.reset();
}

} // namespace m3
