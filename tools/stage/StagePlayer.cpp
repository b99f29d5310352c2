/*
 * Plays a stage out by stepping an engine frame by frame and making the match manager's hinted
 * move each time the board waits. The constructor reads the two weight files once, and each Play
 * builds its own engine and scene and gives that scene copies of the weights. Play sets up the
 * scene and its effects first, then starts the match, and gathers the outcome from the match
 * manager while the frames run. If the scene or the match fails to start, the outcome comes back
 * with its defaults.
 */
#include "StagePlayer.h"

#include <fstream>
#include <sstream>
#include <string>

#include "board/Board.h"
#include "board/BoardDump.h"
#include "board/MatchManager.h"
#include "board/PlayScene.h"
#include "core/SceneContext.h"
#include "effects/EffectManager.h"
#include "effects/EffectTemplates.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TemplateLoader.h"
#include "stage/RecordJson.h"

namespace m3
{

namespace
{

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Frames one move may take to settle before the run counts as stuck; generous, since bonus time and long
// chains of specials run many frames without a move.
constexpr int kFramesPerMove = 2400;

} // namespace

StagePlayer::StagePlayer(std::filesystem::path assets) : m_assets(std::move(assets))
{
    const std::filesystem::path item = m_assets / "Data" / "Stage" / "Item";
    // Text that does not read as valid data leaves the optional empty, and Play then hands that
    // empty value to the scene.
    if (auto mystery = RecordJson::ReadMysteryData(ReadText(item / "MysteryData.json")); mystery.Ok())
        m_mystery = mystery.Value();
    if (auto tree = RecordJson::ReadSTreeData(ReadText(item / "S_TreeData.json")); tree.Ok()) m_tree = tree.Value();
}

PlayOutcome StagePlayer::Play(const Stage& stage, std::uint32_t seed, bool keepBoard) const
{
    PlayOutcome out;
    eng::Engine engine;
    SceneContext context{engine.GetScene()};
    SceneContext::Bind bound{context};
    eng::SeededRandom random{seed};
    // Effects draw from a generator of their own, so the number of draws they make does not shift
    // the sequence the board gets from the same seed.
    eng::SeededRandom effectRandom{seed + 7919u};
    eng::Scene& scene = engine.GetScene();

    PlaySceneOptions options;
    options.templates = m_assets / "templates";
    options.random = &random;
    options.loadMysteryData = [this] { return m_mystery; };
    options.loadSTreeData = [this] { return m_tree; };
    auto built = BuildPlayScene(scene, options);
    if (!built) return out;
    PlayScene play = built.Value();
    eng::TemplateLoader loader;
    RegisterEffectComponents(loader, effectRandom);
    eng::Object& container = scene.Create("EffectTemplates");
    container.SetActive(false);
    EffectManager& effects = scene.Create("EffectManager").Add<EffectManager>();
    (void)LoadEffectTemplates(scene, loader, (m_assets / "templates" / "effects").string(), container, effects);
    effects.SetGameField(play.gameField);

    MatchManager& mm = *play.match;
    if (!mm.StartGame(stage)) return out;
    auto waiting = [&mm]
    {
        return mm.m_MatchState == MatchState::Playing && mm.m_StepType == StepType::Wait && !mm.isSwitching &&
               mm.m_TouchState == TouchState::Switching;
    };
    auto over = [&mm] { return mm.m_MatchState == MatchState::GameClear || mm.m_MatchState == MatchState::GameFail; };

    // With 20 moves the run may take (20 + 10) * 2400 = 72000 frames; the ten extra keep the cap
    // above zero for a stage with no moves.
    const int cap = (stage.limit_Move + 10) * kFramesPerMove;
    bool goalsMet = false;
    int sinceMove = 0;
    for (; out.frames < cap && !over(); ++out.frames)
    {
        // Latched on the first frame that sees it, since the move count read later would no longer
        // be the one left at the goal.
        if (!goalsMet && (mm.m_MatchState == MatchState::BonusTime || mm.m_MatchState == MatchState::GameClear))
        {
            goalsMet = true;
            out.movesLeft = mm.m_CSD.limit_Move;
        }
        if (waiting())
        {
            if (!out.started)
            {
                out.started = true;
                for (Board* b : mm.m_ListBoard)
                    if (!b->FindMatchesAround().empty()) out.openingMatch = true;
            }
            if (mm.PlayHintMove())
            {
                ++out.movesPlayed;
                sinceMove = 0;
            }
        }
        // A waiting board with no hinted move to play never resets this count, so the run breaks
        // off here with ended still false.
        if (++sinceMove > kFramesPerMove) break; // stuck: no move and no end
        engine.Step();
    }
    out.ended = over();
    out.cleared = mm.m_MatchState == MatchState::GameClear;
    // A step that goes straight to GameClear ends the loop before the check at its top can see it,
    // so the count is taken here.
    if (out.cleared && !goalsMet) out.movesLeft = mm.m_CSD.limit_Move;
    out.score = mm.GameScore;
    if (keepBoard) out.board = BoardDumpText(mm);
    return out;
}

} // namespace m3
