/*
 * Checks the JSON that BuildStateDump makes from a StateDumpSources filled by hand, and the file
 * that WriteStateDump makes from the same sources. Each test sets only the sources it needs, so
 * the results also show which keys are missing, null or filled when a source is absent.
 */
#include "services/StateDump.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "engine/scene/Engine.h"
#include "support/PlayHarness.h"

namespace
{

using m3::MatchState;

// A stage whose every score is worth three stars: the dump's stars then tell whether the clear counted.
m3::Stage EasyStars()
{
    // All three thresholds are 1, so the score of 5000 used below passes each of them and 0 stars
    // can only come from the match state.
    m3::Stage stage = test::StageFromMap("* * *\n* * *\n* * *\n");
    stage.scoreStar1 = 1;
    stage.scoreStar2 = 1;
    stage.scoreStar3 = 1;
    return stage;
}

TEST(StateDump, StarsAreEarnedOnlyByAClear)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(EasyStars()));
    m3::MatchManager& match = h.Match();
    // Set once and left alone, so between the cases only the state changes.
    match.GameScore = 5000;
    struct Case
    {
        MatchState state;
        int stars;
    };
    const Case cases[] = {
        {MatchState::Playing, 0}, {MatchState::BonusTime, 0}, {MatchState::GameFail, 0}, {MatchState::GameClear, 3}};
    for (const Case& c : cases)
    {
        match.m_MatchState = c.state; // set directly: entering the state would run its rules
        m3::StateDumpSources sources;
        sources.match = &match;
        sources.stage = 4;
        const auto dump = m3::BuildStateDump(sources);
        EXPECT_EQ(dump["stars"], c.stars) << m3::MatchStateName(c.state);
        EXPECT_EQ(dump["matchState"], std::string(m3::MatchStateName(c.state)));
        EXPECT_EQ(dump["stage"], 4);
        EXPECT_EQ(dump["score"], 5000);
        // The map above is three by three, yet the dump lists 81 cells.
        EXPECT_EQ(dump["board"].size(), 81u);
        ASSERT_EQ(dump["missions"].size(), 1u);
        EXPECT_EQ(dump["missions"][0]["kind"], "Red");
        EXPECT_EQ(dump["missions"][0]["count"], 999);
        // Nothing has been collected, so what is left equals the full count.
        EXPECT_EQ(dump["missions"][0]["left"], 999);
    }
}

// A match without a stage is not the same as a missing key: matchState and step are present as
// null, while board is left out.
TEST(StateDump, OutsideAStageTheMatchKeysAreNullAndTheClipsKeepTheirOrder)
{
    test::PlayHarness h;
    const std::vector<std::string> clips{"button_click", "match_1", "button_click"};
    m3::StateDumpSources sources;
    sources.frames = 12;
    sources.match = &h.Match(); // a board without a stage in play
    sources.clips = &clips;
    const auto dump = m3::BuildStateDump(sources);
    EXPECT_EQ(dump["frames"], 12);
    EXPECT_TRUE(dump["matchState"].is_null());
    EXPECT_TRUE(dump["step"].is_null());
    EXPECT_FALSE(dump.contains("board"));
    // The repeated button_click must stay: the clips are a sequence, not a set.
    EXPECT_EQ(dump["clips"], nlohmann::ordered_json(clips));

    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "m3-state-dump.json";
    ASSERT_TRUE(m3::WriteStateDump(file, sources));
    std::ifstream in(file);
    // Parsed into ordered_json, which also compares the order of the keys.
    EXPECT_EQ(nlohmann::ordered_json::parse(in), dump);
    std::filesystem::remove(file);
    // The folder is not created on demand; a missing parent makes the write return false.
    EXPECT_FALSE(m3::WriteStateDump(std::filesystem::path(testing::TempDir()) / "no-such-dir" / "d.json", sources));
}

// The wallet as the player sees it: coins, boosters, the piggy bank's coins and the stars to exchange.
TEST(StateDump, TheWalletCarriesThePiggyBankAndTheStars)
{
    eng::Engine engine;
    m3::GameManager& game = engine.GetScene().Create("GameManager").Add<m3::GameManager>();
    // Three different amounts, so a value under the wrong key fails.
    game.m_GameData.gameAsset.MyGold = 1200;
    game.m_GameData.gameAsset.MyReservesGold = 2999;
    game.m_GameData.gameAsset.MyStar = 17;
    m3::StateDumpSources sources;
    sources.game = &game;
    const auto dump = m3::BuildStateDump(sources);
    EXPECT_EQ(dump["wallet"]["coin"], 1200);
    EXPECT_EQ(dump["wallet"]["reserve"], 2999);
    EXPECT_EQ(dump["wallet"]["stars"], 17);
    EXPECT_EQ(dump["wallet"]["boosters"].size(), 3u);
}

TEST(StateDump, BoostersAndTutorialKeysAppearOnlyWithTheirScreens)
{
    m3::StateDumpSources sources;
    auto dump = m3::BuildStateDump(sources);
    EXPECT_FALSE(dump.contains("boosters"));
    EXPECT_FALSE(dump.contains("tutorial"));

    sources.boosters = m3::BoosterDumpState{std::nullopt, {false, true, true}};
    // With hasTutorial set but no tutorial state, the key appears as null; without the flag it is
    // absent.
    sources.hasTutorial = true;
    dump = m3::BuildStateDump(sources);
    EXPECT_TRUE(dump["boosters"]["armed"].is_null());
    EXPECT_EQ(dump["boosters"]["covered"], nlohmann::ordered_json({false, true, true}));
    EXPECT_TRUE(dump["tutorial"].is_null()) << "no page shown";

    // The armed booster goes in as an index and comes out as a name: 2 gives "Lightning".
    sources.boosters->armed = 2;
    sources.tutorial = m3::TutorialDumpState{1, {{3, 4}, {4, 4}}};
    dump = m3::BuildStateDump(sources);
    EXPECT_EQ(dump["boosters"]["armed"], "Lightning");
    EXPECT_EQ(dump["tutorial"]["page"], 1);
    // Braced numbers become nested arrays here, so each cell is a two-element array.
    EXPECT_EQ(dump["tutorial"]["cells"], nlohmann::ordered_json({{3, 4}, {4, 4}}));
}

} // namespace
