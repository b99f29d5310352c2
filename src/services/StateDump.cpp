/*
 * Collects the run's state from borrowed sources into one JSON object and writes it to a file.
 * WriteStateDump calls BuildStateDump, which leaves the stage's part to DumpStage. A section whose
 * source is missing is mostly left out, while frames, matchState and step are always there. The
 * ordered JSON type keeps keys as they were inserted, so the order of the statements is the order
 * in the file.
 */
#include "services/StateDump.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "board/BoardDump.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/MovePlayer.h"
#include "board/PlayContext.h"
#include "core/GameManager.h"
#include "ui/windows/WindowManager.h"

namespace m3
{
namespace
{

const char* GameStateName(GAMESTATE state)
{
    switch (state)
    {
    case GAMESTATE::Main:
        return "Main";
    case GAMESTATE::WorldMap:
        return "WorldMap";
    case GAMESTATE::ThreeMatch:
        return "ThreeMatch";
    }
    // Reached only by a value outside the enumerators; it is reported as Main.
    return "Main";
}

void DumpStage(const MatchManager& match, int stage, nlohmann::ordered_json& dump)
{
    dump["matchState"] = MatchStateName(match.m_MatchState);
    dump["step"] = StepTypeName(match.m_StepType);
    dump["stage"] = stage;
    dump["movesLeft"] = match.m_CSD.limit_Move;
    dump["score"] = match.GameScore;
    const MissionManager* missions = match.Ctx().Missions();
    // Stars are earned by clearing: a stage still in play or failed has none, whatever its score.
    const bool cleared = match.m_MatchState == MatchState::GameClear;
    // Stars is asked only when the stage is cleared and a mission manager exists; a cleared stage
    // without one also dumps 0.
    dump["stars"] = cleared && missions ? missions->Stars(match.GameScore) : 0;
    nlohmann::ordered_json goals = nlohmann::ordered_json::array();
    // Each inner pair starts with a string, so the braces build an object with three keys and not
    // nested arrays. Without a mission manager "left" is 0, so that number alone does not prove a
    // goal was met.
    for (const MissionInfo& goal : match.m_CSD.missionInfo)
        goals.push_back({{"kind", MissionKindName(goal.kind)},
                         {"count", goal.count},
                         {"left", missions ? missions->GetMissionLeftCnt(goal.type, goal.kind) : 0}});
    dump["missions"] = std::move(goals);
    nlohmann::ordered_json board;
    DumpBoard(match, board);
    dump["board"] = std::move(board);
}

} // namespace

nlohmann::ordered_json BuildStateDump(const StateDumpSources& s)
{
    nlohmann::ordered_json dump;
    dump["frames"] = s.frames;
    if (s.game) dump["state"] = GameStateName(s.game->GetGameState());
    // Both are needed: a match manager may exist while no stage is in play. In that case
    // matchState and step are written as null, and stage, score, missions and board are absent.
    if (s.match && s.stage)
    {
        DumpStage(*s.match, *s.stage, dump);
    }
    else
    {
        dump["matchState"] = nullptr;
        dump["step"] = nullptr;
    }
    // Tested a second time, not joined with the state above, so that the wallet comes after the
    // stage's keys.
    if (s.game)
    {
        const GameAsset& wallet = s.game->m_GameData.gameAsset;
        dump["wallet"] = {{"coin", wallet.MyGold},
                          {"boosters", wallet.MyItemCnt},
                          {"reserve", wallet.MyReservesGold},
                          {"stars", wallet.MyStar}};
    }
    if (s.boosters)
    {
        static constexpr const char* kNames[] = {"Hammer", "Bomb", "Lightning"};
        nlohmann::ordered_json boosters;
        const std::optional<int> armed = s.boosters->armed;
        // The range is checked before the index reaches kNames: 1 gives "Bomb", while 3 or -1
        // gives null just as nothing armed does.
        if (armed && *armed >= 0 && *armed < 3)
            boosters["armed"] = kNames[*armed];
        else
            boosters["armed"] = nullptr;
        nlohmann::ordered_json covered = nlohmann::ordered_json::array();
        for (const bool c : s.boosters->covered)
            covered.push_back(c);
        boosters["covered"] = std::move(covered);
        dump["boosters"] = std::move(boosters);
    }
    if (s.hasTutorial)
    {
        // A reader can tell three cases apart: no key when the game has no tutorial manager, null
        // when no page is shown, and an object for the page on screen.
        if (s.tutorial)
        {
            nlohmann::ordered_json cells = nlohmann::ordered_json::array();
            // A cell at x 3, y 4 becomes the pair [3, 4], in the order the page lists them.
            for (const auto& [x, y] : s.tutorial->cells)
                cells.push_back({x, y});
            dump["tutorial"] = {{"page", s.tutorial->page}, {"cells", std::move(cells)}};
        }
        else
            dump["tutorial"] = nullptr;
    }
    if (s.clips)
    {
        // Made an array from the start so that an empty list is written as []; a default JSON
        // value would come out as null.
        nlohmann::ordered_json clips = nlohmann::ordered_json::array();
        for (const std::string& name : *s.clips)
            clips.push_back(name);
        dump["clips"] = std::move(clips);
    }
    if (s.windows)
    {
        nlohmann::ordered_json windows = nlohmann::ordered_json::array();
        for (WindowIds id : s.windows->OpenWindows())
            windows.push_back(WindowIdName(id));
        dump["windows"] = std::move(windows);
    }
    if (s.adsShown)
    {
        nlohmann::ordered_json shown = nlohmann::ordered_json::array();
        for (const std::string& kind : *s.adsShown)
            shown.push_back(kind);
        dump["ads"] = {{"shown", std::move(shown)}};
    }
    if (s.autoplay)
    {
        const AutoplayLog& a = *s.autoplay;
        // Both branches of movesLeftAtGoals are wrapped in the JSON type because the conditional
        // needs one common type. A stored 0 is still written as 0, since the test asks whether a
        // value is present.
        dump["autoplay"] = {{"player", std::string(AutoPlayerName(a.player))},
                            {"moves", a.moves},
                            {"movesLeftAtGoals", a.movesLeftAtGoals ? nlohmann::ordered_json(*a.movesLeftAtGoals)
                                                                    : nlohmann::ordered_json(nullptr)},
                            {"openingMatch", a.openingMatch}};
    }
    return dump;
}

bool WriteStateDump(const std::filesystem::path& file, const StateDumpSources& sources)
{
    const nlohmann::ordered_json dump = BuildStateDump(sources);
    // The dump is built before this line, so an exception while building leaves an earlier file
    // untouched. Binary mode keeps line ends as a single '\n' on Windows too.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << dump.dump(2) << '\n';
    // If the open failed, the stream is already in a failed state, the output above writes nothing
    // and this gives false.
    return static_cast<bool>(out);
}

} // namespace m3
