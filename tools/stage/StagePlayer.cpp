/*
 * Writes a stage record into a scratch asset folder, runs the game on it headless to the end, and
 * turns the state dump it leaves into a PlayOutcome. The scratch folder and the Options are the
 * whole interface to the game: record and settings go in, dump.json comes out. Old saves and dumps
 * must go before the run starts. A run that breaks off at any checked step gives back the default
 * outcome, which reads as not started and not cleared.
 */
#include "StagePlayer.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "stage/FileWrite.h"
#include "stage/RecordJson.h"

namespace m3
{

namespace
{

// Frames one move may take before the run counts as stuck; generous, since bonus time and long chains of
// specials run many frames without a move.
constexpr int kFramesPerMove = 600;

} // namespace

StagePlayer::StagePlayer(std::filesystem::path scratch) : m_scratch(std::move(scratch)) {}

PlayOutcome StagePlayer::Play(const Stage& stage, int number, std::uint32_t seed, AutoPlayer who, bool keepBoard) const
{
    PlayOutcome out;
    std::error_code ec;
    const std::filesystem::path assets = m_scratch / "assets";
    const std::filesystem::path data = m_scratch / "data";
    const std::filesystem::path dump = m_scratch / "dump.json";
    std::filesystem::remove_all(data, ec); // every run starts from a new save, as a new player would
    // Without this, a run that writes no dump would be read as having the result of the run before
    // it.
    std::filesystem::remove(dump, ec);
    std::filesystem::create_directories(assets / "Data" / "Stage", ec);
    const auto text = RecordJson::Write(stage);
    if (!text || !WriteWholeFile(assets / "Data" / "Stage" / (std::to_string(number) + ".json"), *text + "\n"))
        return out;

    Options o;
    o.headless = true;
    o.seed = seed;
    o.seedGiven = true;
    o.stage = number;
    o.assetsDir = assets.string();
    o.dataDir = data.string();
    o.dumpState = dump.string();
    o.autoplay = true;
    o.player = std::string(AutoPlayerName(who));
    o.untilEnd = true;
    // The cap grows with the move limit: 20 moves give (20 + 10) * 600 + 2000 = 20000 frames.
    o.frames = static_cast<long long>(stage.limit_Move + 10) * kFramesPerMove + 2000;
    if (RunApp(o) != 0) return out;

    std::ifstream in(dump);
    // With exceptions off, a missing or broken dump parses to a discarded value, which the next
    // line catches.
    const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    if (d.is_discarded() || !d.contains("autoplay")) return out;
    const nlohmann::json& a = d["autoplay"];
    const std::string state = d.value("matchState", std::string());
    out.started = a.value("moves", 0) > 0 || state == "GameClear" || state == "GameFail";
    out.openingMatch = a.value("openingMatch", false);
    out.ended = state == "GameClear" || state == "GameFail";
    out.cleared = state == "GameClear";
    out.movesPlayed = a.value("moves", 0);
    // Bonus time spends moves, so the count noted at the goals comes first; the final count stands
    // in only for a clear, and a fail without a number gets 0.
    out.movesLeft = a.contains("movesLeftAtGoals") && a["movesLeftAtGoals"].is_number()
                        ? a["movesLeftAtGoals"].get<int>()
                        : (out.cleared ? d.value("movesLeft", 0) : 0);
    out.score = d.value("score", 0);
    out.frames = d.value("frames", 0);
    if (keepBoard && d.contains("board")) out.board = d["board"].dump();
    return out;
}

} // namespace m3
