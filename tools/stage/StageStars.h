#pragma once
#include <cstdint>
#include <vector>

#include "StagePlayer.h"

namespace m3
{

// The three star scores of a stage, from the scores autoplay reached on it: one star for any clear, two for
// about the middle clear, three for the best fifth.
struct StarScores
{
    std::int64_t star1 = 0;
    std::int64_t star2 = 0;
    std::int64_t star3 = 0;

    [[nodiscard]] static StarScores FromRuns(const std::vector<PlayOutcome>& runs);
};

} // namespace m3
