/*
 * Turns the outcomes of many autoplayed runs into clear figures, three star scores and a
 * difficulty label. The scores are picked by rank from sorted lists of clear scores, with
 * fallbacks for players who never cleared, while the label rests on the casual player's runs per
 * clear alone. SetMeasured joins both halves and writes the results into the stage record.
 */
#include "StageStars.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace m3
{

namespace
{

// Rounds down to a multiple of 50 but never below 50: 1234 gives 1200, and 30 gives 50.
std::int64_t Round50(double v) { return std::max<std::int64_t>(50, static_cast<std::int64_t>(v / 50.0) * 50); }

std::vector<std::int64_t> ClearScores(const std::vector<PlayOutcome>& runs)
{
    std::vector<std::int64_t> scores;
    for (const PlayOutcome& r : runs)
        if (r.cleared) scores.push_back(r.score);
    std::sort(scores.begin(), scores.end());
    return scores;
}

double At(const std::vector<std::int64_t>& sorted, double q)
{
    return static_cast<double>(sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5)]);
}

} // namespace

double PlayerFigures::ExpectedAttempts() const
{
    if (cleared == 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(runs) / cleared;
}

PlayerFigures PlayerFigures::FromRuns(const std::vector<PlayOutcome>& runs)
{
    PlayerFigures f;
    f.runs = static_cast<int>(runs.size());
    std::vector<int> left;
    std::vector<int> clearedLeft;
    for (const PlayOutcome& r : runs)
    {
        left.push_back(r.cleared ? r.movesLeft : 0);
        if (r.cleared)
        {
            ++f.cleared;
            clearedLeft.push_back(r.movesLeft);
        }
    }
    if (!left.empty())
    {
        std::sort(left.rbegin(), left.rend());
        // Rounds up, so 30 runs average their best 2 and a single run still counts.
        const auto best = static_cast<std::size_t>(std::max(1.0, std::ceil(0.05 * static_cast<double>(left.size()))));
        double sum = 0;
        for (std::size_t k = 0; k < best; ++k)
            sum += left[k];
        f.bestMovesLeft = sum / static_cast<double>(best);
    }
    if (!clearedLeft.empty())
    {
        std::sort(clearedLeft.begin(), clearedLeft.end());
        // With an even count this takes the upper of the two middle values.
        f.medianMovesLeft = clearedLeft[clearedLeft.size() / 2];
    }
    return f;
}

StarScores StarScores::FromRuns(const std::vector<PlayOutcome>& casual, const std::vector<PlayOutcome>& expert)
{
    std::vector<std::int64_t> typical = ClearScores(casual);
    std::vector<std::int64_t> best = ClearScores(expert);
    std::vector<std::int64_t> all = typical;
    all.insert(all.end(), best.begin(), best.end());
    std::sort(all.begin(), all.end());
    // A stage nobody cleared still gets a scale: every run's score counts.
    if (all.empty())
    {
        for (const auto* runs : {&casual, &expert})
            for (const PlayOutcome& r : *runs)
                all.push_back(r.score);
        std::sort(all.begin(), all.end());
    }
    if (all.empty()) all.push_back(1000);
    // A player without clears borrows the merged list, so At never meets an empty one.
    if (typical.empty()) typical = all;
    if (best.empty()) best = all;
    StarScores s;
    s.star1 = Round50(0.6 * static_cast<double>(all.front()));
    // Casual clears of 1000, 2000, 3000 and expert clears of 4000, 5000 give stars at 600, 2000
    // and 5000. The added 50 keeps each star above the one before, even when all scores are equal.
    s.star2 = std::max(s.star1 + 50, Round50(At(typical, 0.5)));
    s.star3 = std::max(s.star2 + 50, Round50(At(best, 0.8)));
    return s;
}

DifficultyType DifficultyFor(const PlayerFigures& casual)
{
    const double attempts = casual.ExpectedAttempts();
    // Of 30 runs, 19 clears (1.58) are Easy, 18 (1.67) Normal and 6 (5.0) Hard; no clears means
    // infinity, so Hard too.
    if (attempts <= 1.6) return DifficultyType::Easy;
    if (attempts >= 5.0) return DifficultyType::Hard;
    return DifficultyType::Normal;
}

} // namespace m3

namespace m3
{

void SetMeasured(Stage& stage, const std::vector<PlayOutcome>& casual, const std::vector<PlayOutcome>& expert,
                 bool listSetsDifficulty)
{
    const StarScores stars = StarScores::FromRuns(casual, expert);
    stage.scoreStar1 = stars.star1;
    stage.scoreStar2 = stars.star2;
    stage.scoreStar3 = stars.star3;
    if (!listSetsDifficulty) stage.difficultyType = DifficultyFor(PlayerFigures::FromRuns(casual));
}

} // namespace m3
