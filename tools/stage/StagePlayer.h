#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "stage/MysteryData.h"
#include "stage/S_TreeData.h"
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

// Plays a stage headless the way --autoplay does: the real play scene with its effects, fixed 1/60 s frames,
// the hinted move whenever the turn machine waits.
class StagePlayer
{
public:
    // assets is the folder holding templates/ and Data/Stage/Item/ (the weight files).
    explicit StagePlayer(std::filesystem::path assets);

    [[nodiscard]] PlayOutcome Play(const Stage& stage, std::uint32_t seed, bool keepBoard = false) const;

private:
    std::filesystem::path m_assets;
    std::optional<MysteryData> m_mystery;
    std::optional<S_TreeData> m_tree;
};

} // namespace m3
