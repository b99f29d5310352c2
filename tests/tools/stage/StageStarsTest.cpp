// What the measure makes of a stage's runs: the figures per player, the star scores and the label.
#include <cmath>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "CurvePlot.h"
#include "StageStars.h"

namespace m3
{
namespace
{

PlayOutcome Outcome(bool cleared, std::int64_t score, int movesLeft = 0)
{
    PlayOutcome r;
    r.started = r.ended = true;
    r.cleared = cleared;
    r.score = score;
    r.movesLeft = movesLeft;
    return r;
}

TEST(StageMeasure, FiguresCountAttemptsAndTheBestRuns)
{
    // 20 runs: 5 clears with 1, 2, 3, 8 and 9 moves left.
    std::vector<PlayOutcome> runs(15, Outcome(false, 100));
    for (int left : {1, 2, 3, 8, 9})
        runs.push_back(Outcome(true, 1000, left));
    const PlayerFigures f = PlayerFigures::FromRuns(runs);
    EXPECT_EQ(f.cleared, 5);
    EXPECT_DOUBLE_EQ(f.ExpectedAttempts(), 4.0);
    EXPECT_DOUBLE_EQ(f.bestMovesLeft, 9.0); // the best 5 % of 20 runs is one run
    EXPECT_DOUBLE_EQ(f.medianMovesLeft, 3.0);

    std::vector<PlayOutcome> forty(38, Outcome(false, 100));
    forty.push_back(Outcome(true, 1000, 6));
    forty.push_back(Outcome(true, 1000, 4));
    EXPECT_DOUBLE_EQ(PlayerFigures::FromRuns(forty).bestMovesLeft, 5.0); // two runs of forty

    const PlayerFigures none = PlayerFigures::FromRuns(std::vector<PlayOutcome>(4, Outcome(false, 10)));
    EXPECT_TRUE(std::isinf(none.ExpectedAttempts()));
    EXPECT_EQ(DifficultyFor(none), DifficultyType::Hard);
}

TEST(StageMeasure, StarsComeFromTheGoalAwareClears)
{
    // The casual player clears at 1000..5000, the expert at 6000..10000; failed runs never set the scale.
    std::vector<PlayOutcome> casual{Outcome(false, 90000)};
    std::vector<PlayOutcome> expert{Outcome(false, 90000)};
    for (int k = 1; k <= 5; ++k)
    {
        casual.push_back(Outcome(true, 1000 * k));
        expert.push_back(Outcome(true, 5000 + 1000 * k));
    }
    const StarScores s = StarScores::FromRuns(casual, expert);
    EXPECT_EQ(s.star1, 600);  // any clear earns one
    EXPECT_EQ(s.star2, 3000); // the casual player's middle clear
    EXPECT_EQ(s.star3, 9000); // what the expert's better clears reach
    EXPECT_LT(s.star1, s.star2);
    EXPECT_LT(s.star2, s.star3);

    // Nobody cleared: the scores of all runs still give three rising stars.
    const StarScores none = StarScores::FromRuns({Outcome(false, 400), Outcome(false, 400)}, {Outcome(false, 400)});
    EXPECT_LT(none.star1, none.star2);
    EXPECT_LT(none.star2, none.star3);
}

TEST(StageMeasure, TheLabelFollowsTheCasualAttempts)
{
    const struct
    {
        int cleared;
        DifficultyType label;
    } cases[] = {{30, DifficultyType::Easy},
                 {19, DifficultyType::Easy},
                 {18, DifficultyType::Normal},
                 {7, DifficultyType::Normal},
                 {6, DifficultyType::Hard}};
    for (const auto& c : cases)
    {
        std::vector<PlayOutcome> runs(static_cast<std::size_t>(30 - c.cleared), Outcome(false, 1));
        runs.insert(runs.end(), static_cast<std::size_t>(c.cleared), Outcome(true, 1));
        EXPECT_EQ(DifficultyFor(PlayerFigures::FromRuns(runs)), c.label) << c.cleared << " clears of 30";
    }
}

// The curve is a PNG of the plot's size; the first arc's band is unshaded, the second's shaded, and a stage
// nobody cleared sits on the top line in red.
TEST(StageMeasure, TheCurveIsWrittenAsAPicture)
{
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "m3-curve-test.png";
    std::vector<CurvePoint> points;
    for (int s = 1; s <= 20; ++s)
        points.push_back({s, s == 20 ? INFINITY : 1.0 + s * 0.2, s == 1 || s == 11});
    std::string error;
    ASSERT_TRUE(WriteCurvePng(points, file, error)) << error;
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(image);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->h, 16 + 360 + 36);
    auto pixel = [&](int x, int y)
    {
        const auto* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    const int perStage = 1200 / 20;
    EXPECT_EQ(pixel(56 + 5 * perStage + 3, 30), 0xF8F8F8);  // stage 6, first arc
    EXPECT_EQ(pixel(56 + 14 * perStage + 3, 30), 0xE8EEF6); // stage 15, second arc
    EXPECT_EQ(pixel(56 + 19 * perStage + perStage / 2, 16), 0xC02020);
    SDL_FreeSurface(rgb);
    std::filesystem::remove(file);
}

} // namespace
} // namespace m3
