#include "StageStars.h"

#include <algorithm>

namespace m3
{

namespace
{
std::int64_t Round50(double v) { return std::max<std::int64_t>(50, static_cast<std::int64_t>(v / 50.0) * 50); }
} // namespace

StarScores StarScores::FromRuns(const std::vector<PlayOutcome>& runs)
{
    // Cleared runs set the scale; a stage no run cleared takes the scores of all runs.
    std::vector<std::int64_t> scores;
    for (const PlayOutcome& r : runs)
        if (r.cleared) scores.push_back(r.score);
    if (scores.empty())
        for (const PlayOutcome& r : runs)
            scores.push_back(r.score);
    if (scores.empty()) scores.push_back(1000);
    std::sort(scores.begin(), scores.end());
    auto at = [&](double q) { return static_cast<double>(scores[static_cast<std::size_t>(q * (scores.size() - 1))]); };
    StarScores s;
    s.star1 = Round50(0.6 * at(0.0));
    s.star2 = std::max(s.star1 + 50, Round50(at(0.5)));
    s.star3 = std::max(s.star2 + 50, Round50(at(0.8)));
    return s;
}

} // namespace m3
