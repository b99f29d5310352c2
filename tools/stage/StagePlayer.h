#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "board/MovePlayer.h"
#include "stage/Stage.h"

namespace m3
{

// How one autoplayed run of a stage went.
struct PlayOutcome
{
    bool started = false;      // the opening fill ran and the board came to wait for a move
    bool openingMatch = false; // a match stood on the board when it first waited
    bool ended = false;        // the run reached a clear or a fail within its frame cap
    bool cleared = false;
    int movesLeft = 0; // when the goals were met (before bonus time spends them)
    int movesPlayed = 0;
    std::int64_t score = 0; // at the end, bonus time included
    int frames = 0;
    std::string board; // the last board, as the state dump writes it (filled when asked)
};

// Plays a stage the way `m3 --headless --stage N --autoplay --player P --seed S` does, by running the game
// itself in this process with the stage file laid in a scratch asset folder: the tool's runs are the game's runs.
class StagePlayer
{
public:
    // scratch is a folder of the player's own (its contents are replaced run by run).
    explicit StagePlayer(std::filesystem::path scratch);

    [[nodiscard]] PlayOutcome Play(const Stage& stage, int number, std::uint32_t seed, AutoPlayer who,
                                   bool keepBoard = false) const;

private:
    std::filesystem::path m_scratch;
};

} // namespace m3
