#pragma once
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

// What the state dump is read from at exit; everything borrowed, any of it may be missing.
struct StateDumpSources
{
    long long frames = 0;
    const GameManager* game = nullptr;
    const MatchManager* match = nullptr;             // the play scene's manager; null when the board was never built
    std::optional<int> stage;                        // the stage in play; none outside a stage
    const std::vector<std::string>* clips = nullptr; // the clips played, when the audio records them
    const WindowManager* windows = nullptr;          // the open windows; null before the game scene is built
};

// The game state as one JSON object: frames, state, matchState, step, stage, movesLeft, score, stars, missions,
// board, wallet, clips, windows (the open windows' id names, bottom first). A stage that was not cleared has 0 stars.
[[nodiscard]] nlohmann::ordered_json BuildStateDump(const StateDumpSources& sources);
// Builds the dump and writes it as indented text; false when the file cannot be written.
[[nodiscard]] bool WriteStateDump(const std::filesystem::path& file, const StateDumpSources& sources);

} // namespace m3
