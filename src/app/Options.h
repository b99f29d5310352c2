#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace m3
{

// The command line of m3. Its names and meanings are a contract that outside checks rely on.
struct Options
{
    bool headless = false; // dummy video, silent audio, fixed 1/60 s step, no vsync
    std::uint32_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;             // saves; empty = the user's data folder
    std::string assetsDir;           // plain resources searched before the packed ones
    std::optional<int> stage;        // start in this stage
    std::optional<long long> frames; // quit after this many frames
    std::string script;              // input events by frame or by board cell
    bool autoplay = false;           // play the hint's move whenever the turn machine waits for input
    std::string player = "hint";     // who autoplays: hint, casual, expert or random (the stage tool's players)
    bool untilEnd = false;           // quit once the stage started with --stage is cleared or failed
    bool uiGallery = false;
    bool demo = false;      // the engine demo scene instead of the game
    std::string screenshot; // PNG of the last frame
    std::string dumpState;  // JSON of the game state at exit
    bool editor = false;    // the level editor instead of the game (stage: the one it opens)
    std::string editorOut;  // where the editor saves stages; empty = "editor" under the data folder
};

// Parses argv; on --help or a bad option prints to stdout/stderr and returns the exit code to use.
[[nodiscard]] std::optional<int> ParseOptions(int argc, char** argv, Options& out);

} // namespace m3
