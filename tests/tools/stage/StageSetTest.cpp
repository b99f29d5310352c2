// The world map's stages as shipped: each loads, lays out without a match, and the game's own autoplay ends it
// and can clear it; each file is what the stage tool makes and measures from its line of the list.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StageDescription.h"
#include "StageKinds.h"
#include "StageMaker.h"
#include "StagePlayer.h"
#include "StageStars.h"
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

const std::filesystem::path kAssets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
constexpr int kMeasureSeeds = 30; // what the tool's --measure plays each stage with

// A scratch folder of the test's own for the game's runs.
std::filesystem::path Scratch(const std::string& name)
{
    return std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
}

// A file that cannot be opened gives an empty string, not an error; the checks on the parsed list
// then fail.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stages whose tutorial page colours cells to set up the swap it teaches: their first waiting board is the
// page's, which the tutorial's own tests check, not the stage's.
std::set<int> PaintedStages()
{
    std::set<int> painted;
    const nlohmann::json book = nlohmann::json::parse(ReadText(kAssets / "tutorial" / "pages.json"), nullptr, false);
    if (book.is_discarded() || !book.contains("List_TutoInfo")) return painted;
    for (const nlohmann::json& page : book["List_TutoInfo"])
    {
        if (!page.contains("List_Paint") || page["List_Paint"].empty()) continue;
        // Only a page that teaches a swap may colour cells: the swap is what the colours are for.
        int touches = 0;
        for (const nlohmann::json& cell : page.value("List_MaskBoard", nlohmann::json::array()))
            touches += cell.value("touch", false) ? 1 : 0;
        EXPECT_EQ(touches, 2) << "stage " << page.value("m_Stage", 0) << " colours cells but teaches no swap";
        painted.insert(page.value("m_Stage", 0));
    }
    return painted;
}

// Adds nothing of its own; it carries the block index as the test parameter.
class StageBlock : public ::testing::TestWithParam<int>
{
};

TEST_P(StageBlock, EveryStageLoadsStartsCleanEndsAndCanBeCleared)
{
    const eng::Resources resources({{}, {}, kAssets});
    const DataManager data(resources, "");
    const StagePlayer player(Scratch("m3-stage-block-" + std::to_string(GetParam())));
    const int first = GetParam() * kBlock + 1;
    const std::set<int> painted = PaintedStages();
    for (int n = first; n < first + kBlock; ++n)
    {
        SCOPED_TRACE("stage " + std::to_string(n));
        auto loaded = data.LoadStage(n, 0);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Describe();
        // The expert plays: a stage it cannot clear on any seed the tool measures with is broken, not hard.
        bool cleared = false;
        const std::uint32_t lastSeed = kOneRunEach ? 1 : kMeasureSeeds;
        for (std::uint32_t seed = 1; seed <= lastSeed && !(cleared && seed > 3); ++seed)
        {
            const PlayOutcome run = player.Play(loaded.Value(), n, seed, AutoPlayer::Expert);
            ASSERT_TRUE(run.started) << "seed " << seed << ": the board never waited for a move";
            if (!painted.contains(n))
            {
                EXPECT_FALSE(run.openingMatch) << "seed " << seed << ": a match on the opening board";
            }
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
        if (!kOneRunEach)
        {
            EXPECT_TRUE(cleared) << "the expert clears it on no seed of 1 to " << kMeasureSeeds;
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

std::optional<std::vector<StageDescription>> ShippedList()
{
    std::string error;
    auto list =
        StageDescription::ParseList(ReadText(std::filesystem::path(M3_SOURCE_DIR) / "tools/stage/stages.txt"), error);
    EXPECT_TRUE(list.has_value()) << error;
    return list;
}

// Every shipped file is what the tool makes from its line of the stage list, its measured star scores and label
// aside (the test below measures those): a hand edit of a file, or a list line that no longer makes its file,
// shows here.
TEST(StageSet, EveryFileIsWhatTheToolMakesFromTheList)
{
    const auto list = ShippedList();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), static_cast<std::size_t>(kLastStage));
    const eng::Resources resources({{}, {}, kAssets});
    const DataManager data(resources, "");
    for (const StageDescription& d : *list)
    {
        SCOPED_TRACE("stage " + std::to_string(d.number));
        auto made = StageMaker::Make(d, 1);
        ASSERT_TRUE(made.Ok()) << made.Error();
        auto shipped = data.LoadStage(d.number, 0);
        ASSERT_TRUE(shipped.Ok());
        Stage expected = made.Value();
        expected.scoreStar1 = shipped.Value().scoreStar1;
        expected.scoreStar2 = shipped.Value().scoreStar2;
        expected.scoreStar3 = shipped.Value().scoreStar3;
        if (!d.Get("difficulty")) expected.difficultyType = shipped.Value().difficultyType;
        EXPECT_TRUE(expected == shipped.Value());
        EXPECT_LT(shipped.Value().scoreStar1, shipped.Value().scoreStar2);
        EXPECT_LT(shipped.Value().scoreStar2, shipped.Value().scoreStar3);
    }
}

// The campaign brings each kind back before a player forgets it: no learnt kind goes unused for longer than the
// limit anywhere on the map, up to the last stage.
TEST(StageSet, NoKindGoesUnusedTooLongOnceItCameIn)
{
    const auto list = ShippedList();
    ASSERT_TRUE(list.has_value());
    std::vector<std::pair<int, std::set<std::string>>> stages;
    for (const StageDescription& d : *list)
    {
        auto made = StageMaker::Make(d, 1);
        ASSERT_TRUE(made.Ok()) << made.Error();
        stages.emplace_back(d.number, KindsOf(made.Value()));
    }
    for (const KindGap& g : UnseenGaps(stages, kLastStage, kMaxUnseen))
        ADD_FAILURE() << g.kind << " is not used on stages " << g.from << " to " << g.to;
}

// Measuring is part of making: for a spread of stages (the first and last, and one in each fifty), making the
// stage from its line and measuring it with both goal-aware players over the tool's seeds gives the shipped file
// exactly, stars and label included. A stage whose play changed since it was measured is named here.
TEST(StageSet, MeasuringTheListGivesTheShippedStars)
{
#ifdef M3_SANITIZED_BUILD
    GTEST_SKIP() << "sixty runs a stage are too slow under the sanitizers; the plain build measures";
#endif
    const auto list = ShippedList();
    ASSERT_TRUE(list.has_value());
    const eng::Resources resources({{}, {}, kAssets});
    const DataManager data(resources, "");
    const StagePlayer player(Scratch("m3-stage-measure"));
    for (const StageDescription& d : *list)
    {
        if (!(d.number == 1 || d.number == kLastStage || d.number % 50 == 25)) continue;
        SCOPED_TRACE("stage " + std::to_string(d.number));
        auto made = StageMaker::Make(d, 1);
        ASSERT_TRUE(made.Ok()) << made.Error();
        std::vector<PlayOutcome> casual;
        std::vector<PlayOutcome> expert;
        for (std::uint32_t seed = 1; seed <= kMeasureSeeds; ++seed)
        {
            casual.push_back(player.Play(made.Value(), d.number, seed, AutoPlayer::Casual));
            expert.push_back(player.Play(made.Value(), d.number, seed, AutoPlayer::Expert));
        }
        Stage measured = made.Value();
        SetMeasured(measured, casual, expert, d.Get("difficulty").has_value());
        auto shipped = data.LoadStage(d.number, 0);
        ASSERT_TRUE(shipped.Ok());
        EXPECT_EQ(shipped.Value().scoreStar1, measured.scoreStar1) << "stage " << d.number << " drifted";
        EXPECT_EQ(shipped.Value().scoreStar2, measured.scoreStar2) << "stage " << d.number << " drifted";
        EXPECT_EQ(shipped.Value().scoreStar3, measured.scoreStar3) << "stage " << d.number << " drifted";
        EXPECT_TRUE(shipped.Value() == measured) << "stage " << d.number << " drifted";
    }
}

} // namespace
} // namespace m3
