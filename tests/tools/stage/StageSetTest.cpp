// The world map's stages as shipped: each loads, lays out without a match, and autoplay ends it and can clear it.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "StageDescription.h"
#include "StageMaker.h"
#include "StagePlayer.h"
#include "engine/resources/Resources.h"
#include "stage/DataManager.h"

namespace m3
{
namespace
{

// Should stay a multiple of kBlock: 300 / 25 gives 12 blocks, and a remainder would be dropped by
// the integer division and left untested.
constexpr int kLastStage = 300;
constexpr int kBlock = 25; // stages per test, so that the blocks run in parallel
#ifdef M3_SANITIZED_BUILD
constexpr bool kOneRunEach = true; // see tests/tools/stage/CMakeLists.txt
#else
constexpr bool kOneRunEach = false;
#endif

// Built from the source folder given at compile time, so the tests don't depend on the working
// directory.
const std::filesystem::path kAssets = std::filesystem::path(M3_SOURCE_DIR) / "assets";

// A file that cannot be opened gives an empty string, not an error; the checks on the parsed list
// then fail.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds nothing of its own; it carries the block index as the test parameter.
class StageBlock : public ::testing::TestWithParam<int>
{
};

TEST_P(StageBlock, EveryStageLoadsStartsCleanEndsAndCanBeCleared)
{
    const eng::Resources resources({{}, {}, kAssets});
    const DataManager data(resources, "");
    const StagePlayer player(kAssets);
    // Block 0 starts at stage 1 and block 11 at stage 276, which ends at 300.
    const int first = GetParam() * kBlock + 1;
    for (int n = first; n < first + kBlock; ++n)
    {
        SCOPED_TRACE("stage " + std::to_string(n));
        auto loaded = data.LoadStage(n, 0);
        // A failed ASSERT leaves the whole test, so the later stages of this block are not tried
        // in that run.
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Describe();
        bool cleared = false;
        const std::uint32_t lastSeed = kOneRunEach ? 1 : 5;
        // Seeds 1 to 3 run even after a clear; 4 and 5 are further chances. A stage first cleared
        // by seed 2 stops after 3, and one first cleared by seed 4 skips 5.
        for (std::uint32_t seed = 1; seed <= lastSeed && !(cleared && seed > 3); ++seed)
        {
            const PlayOutcome run = player.Play(loaded.Value(), seed);
            ASSERT_TRUE(run.started) << "seed " << seed << ": the board never waited for a move";
            EXPECT_FALSE(run.openingMatch) << "seed " << seed << ": a match on the opening board";
            // The extra seeds are there to find a clear, so they are not required to end.
            if (seed <= 3)
            {
                EXPECT_TRUE(run.ended) << "seed " << seed << ": neither cleared nor failed";
            }
            if (run.cleared)
            {
                EXPECT_GE(run.movesLeft, 0);
                EXPECT_LE(run.movesPlayed, loaded.Value().limit_Move) << "seed " << seed;
            }
            cleared = cleared || run.cleared;
        }
        // With a single run a loss proves nothing about whether the stage can be cleared, so this
        // check needs the full set of seeds.
        if (!kOneRunEach)
        {
            EXPECT_TRUE(cleared) << "no seed of 1 to 5 clears it within its moves";
        }
    }
}

// The upper bound of Range is left out: the indices are 0 to 11.
INSTANTIATE_TEST_SUITE_P(Map, StageBlock, ::testing::Range(0, kLastStage / kBlock),
                         [](const ::testing::TestParamInfo<int>& info)
                         {
                             // Names the block by its stages: index 2 gives Stages51To75.
                             const int first = info.param * kBlock + 1;
                             return "Stages" + std::to_string(first) + "To" + std::to_string(first + kBlock - 1);
                         });

TEST(StageSet, TheMapShipsExactlyItsThreeHundredStages)
{
    const eng::Resources resources({{}, {}, kAssets});
    const DataManager data(resources, "");
    // Together the two checks fix the end of the map: 300 is there and 301 is not.
    EXPECT_EQ(data.LastShippedStage(kLastStage), kLastStage);
    EXPECT_FALSE(data.HasStage(kLastStage + 1));
}

// Every shipped file is what the tool makes from its line of the stage list (only the measured star scores are
// the tool's own): a hand edit of a file, or a list line that no longer makes its file, shows here.
TEST(StageSet, EveryFileIsWhatTheToolMakesFromTheList)
{
    std::string error;
    const auto list =
        StageDescription::ParseList(ReadText(std::filesystem::path(M3_SOURCE_DIR) / "tools/stage/stages.txt"), error);
    ASSERT_TRUE(list.has_value()) << error;
    // Checked before the loop, which walks the list: a stage missing from the list would otherwise
    // go uncompared.
    ASSERT_EQ(list->size(), static_cast<std::size_t>(kLastStage));
    const eng::Resources resources({{}, {}, kAssets});
    const DataManager data(resources, "");
    for (const StageDescription& d : *list)
    {
        SCOPED_TRACE("stage " + std::to_string(d.number));
        // The shipped files must match seed 1; with another seed, random layouts could differ and
        // the comparison would fail.
        auto made = StageMaker::Make(d, 1);
        ASSERT_TRUE(made.Ok()) << made.Error();
        auto shipped = data.LoadStage(d.number, 0);
        ASSERT_TRUE(shipped.Ok());
        // A copy, so that the star scores can be replaced by the shipped ones before the two are
        // compared whole.
        Stage expected = made.Value();
        expected.scoreStar1 = shipped.Value().scoreStar1;
        expected.scoreStar2 = shipped.Value().scoreStar2;
        expected.scoreStar3 = shipped.Value().scoreStar3;
        EXPECT_TRUE(expected == shipped.Value());
        // The star scores were copied over, so the equality above says nothing about them; here
        // they must rise strictly.
        EXPECT_LT(shipped.Value().scoreStar1, shipped.Value().scoreStar2);
        EXPECT_LT(shipped.Value().scoreStar2, shipped.Value().scoreStar3);
    }
}

} // namespace
} // namespace m3
