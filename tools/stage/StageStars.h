#pragma once
#include <cstdint>
#include <vector>

#include "StagePlayer.h"
#include "stage/DifficultyType.h"

namespace m3
{

// How one player fared on a stage over its seeds.
struct PlayerFigures
{
    int runs = 0;
    int cleared = 0;
    double bestMovesLeft = 0;   // mean moves left over the best 5 % of runs (at least one run; a failed run is 0)
    double medianMovesLeft = 0; // over the cleared runs; 0 when none cleared
    // Attempts a player of this strength expects to need for one clear (runs per clear); infinite when no run
    // cleared.
    [[nodiscard]] double ExpectedAttempts() const;
    [[nodiscard]] double ClearRate() const { return runs > 0 ? static_cast<double>(cleared) / runs : 0.0; }

    [[nodiscard]] static PlayerFigures FromRuns(const std::vector<PlayOutcome>& runs);
};

// The three star scores of a stage, from the goal-aware players' runs: one star for any clear, two for what the
// casual player's typical clear scores, three for what the expert's best clears reach, so that three stars take
// play rather than luck.
struct StarScores
{
    std::int64_t star1 = 0;
    std::int64_t star2 = 0;
    std::int64_t star3 = 0;

    [[nodiscard]] static StarScores FromRuns(const std::vector<PlayOutcome>& casual,
                                             const std::vector<PlayOutcome>& expert);
};

// The label a stage shows, from the casual player's expected attempts: easy up to 1.6, hard from 5.
[[nodiscard]] DifficultyType DifficultyFor(const PlayerFigures& casual);

} // namespace m3

namespace m3
{

// Puts what measuring found into a stage record: the star scores from both goal-aware players, and the
// difficulty label unless the stage list sets one.
void SetMeasured(Stage& stage, const std::vector<PlayOutcome>& casual, const std::vector<PlayOutcome>& expert,
                 bool listSetsDifficulty);

} // namespace m3
