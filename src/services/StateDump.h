#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace m3
{

class GameManager;
class MatchManager;
class WindowManager;
struct AutoplayLog;

// The booster bar: the armed booster's index (none when nothing is armed) and the slots still locked.
struct BoosterDumpState
{
    std::optional<int> armed;
    std::array<bool, 3> covered{};
};

// The tutorial page on screen: its page number and the board cells it opens, in page order.
struct TutorialDumpState
{
    int page = 0;
    std::vector<std::array<int, 2>> cells;
};

// What the state dump is read from at exit; everything borrowed, any of it may be missing.
struct StateDumpSources
{
    long long frames = 0;
    const GameManager* game = nullptr;
    const MatchManager* match = nullptr;                // the play scene's manager; null when the board was never built
    std::optional<int> stage;                           // the stage in play; none outside a stage
    const std::vector<std::string>* clips = nullptr;    // the clips played, when the audio records them
    const WindowManager* windows = nullptr;             // the open windows; null before the game scene is built
    const std::vector<std::string>* adsShown = nullptr; // the ad kinds shown, in order; null: no ad network
    std::optional<BoosterDumpState> boosters;           // none: the game has no stage screen
    bool hasTutorial = false;                           // the game has a tutorial manager
    std::optional<TutorialDumpState> tutorial;          // the page shown; none while no tutorial runs
    const AutoplayLog* autoplay = nullptr;              // what --autoplay did; null without it
};

// The game state as one JSON object: frames, state, matchState, step, stage, movesLeft, score, stars, missions,
// board, wallet, clips, windows (the open windows' id names, bottom first), boosters ({armed: booster name or
// null, covered: the slots' locks}), tutorial (null or {page, cells}), ads ({shown: the ad kinds shown in
// order}), and with --autoplay `autoplay` ({player, moves, movesLeftAtGoals (null until the goals were met),
// openingMatch}). A stage that was not cleared has 0 stars.
[[nodiscard]] nlohmann::ordered_json BuildStateDump(const StateDumpSources& sources);
// Builds the dump and writes it as indented text; false when the file cannot be written.
[[nodiscard]] bool WriteStateDump(const std::filesystem::path& file, const StateDumpSources& sources);

} // namespace m3
