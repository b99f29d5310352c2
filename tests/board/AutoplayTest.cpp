/*
 * Lets the game play itself on a test harness: PlayHintMove makes a move, RunUntil advances until
 * the board waits for input again, and the loop repeats. The tests check that the board stays
 * sound over long play, that a pair the hint search misses is still played, and that equal seeds
 * give equal games.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/MatchManager.h"
#include "pieces/Item.h"
#include "stage/DataManager.h"
#include "support/BoardSoundness.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ItemType;

// EXPECT is used because ASSERT cannot return from a function with a value. A stage that fails to
// load is recorded as a failure and the caller goes on with an empty one.
m3::Stage StageFile(int number)
{
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/Data/Stage/" + std::to_string(number) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
    EXPECT_TRUE(stage.Ok()) << "stage " << number;
    return stage.Ok() ? stage.Value() : m3::Stage{};
}

TEST(Autoplay, LongRunsOnTheShippedStagesKeepTheBoardSound)
{
    for (int number = 1; number <= 10; ++number)
        for (std::uint32_t seed : {11u, 12u})
        {
            test::PlayHarness h({.seed = seed});
            m3::Stage stage = StageFile(number);
            // Far above the 25 moves played, so the move limit cannot end the run.
            stage.limit_Move = 500;
            for (auto& goal : stage.missionInfo)
                goal.count = 9999; // play on: no clear
            ASSERT_TRUE(h.StartStage(stage)) << "stage " << number;
            int moves = 0;
            for (; moves < 25; ++moves)
            {
                ASSERT_TRUE(test::BoardIsSound(h)) << "stage " << number << " seed " << seed << " move " << moves;
                if (!h.Match().PlayHintMove()) break;
                // GameFail also ends the wait, so a lost game is noticed at once instead of using
                // up the 1200 limit.
                ASSERT_TRUE(
                    h.RunUntil([&] { return h.InWait() || h.Match().m_MatchState == m3::MatchState::GameFail; }, 1200))
                    << "stage " << number << " seed " << seed << " move " << moves;
                if (!h.InWait()) break;
            }
            // Both breaks skip the increment, so a game lost on its tenth move leaves 9 here and
            // fails the check.
            EXPECT_EQ(moves, 25) << "stage " << number << " seed " << seed << " ran out of moves\n" << h.DumpBoard();
            // Each hint move must cost exactly one move, which leaves 475.
            EXPECT_EQ(h.Match().m_CSD.limit_Move, 500 - 25);
            EXPECT_GT(h.Match().GameScore, 0);
        }
}

// Two rainbows side by side with no plain piece beside them: the hint search starts only from pieces that can
// match, so it finds nothing, but the pair combines, so the board does not shuffle either; autoplay must play that
// pair rather than wait for ever.
TEST(Autoplay, PlaysAPairThatOnlyCombinesWhenTheHintFindsNothing)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartMap("Rainbow:- Rainbow:-\n"));
    m3::SQR_DIR dir = m3::SQR_DIR::NONE;
    ASSERT_TRUE(h.Match().GetHintBoard(dir).empty());
    ASSERT_FALSE(h.Match().ShufflingCheck());
    ASSERT_TRUE(h.Match().PlayHintMove());
    // An empty cell or any other piece at (0, 0) proves that the rainbow there was used up.
    EXPECT_TRUE(
        h.RunUntil([&] { return h.ItemAt(0, 0) == nullptr || h.ItemAt(0, 0)->m_ItemType != ItemType::Rainbow; }, 300));
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame)
{
    std::string boards[2];
    int scores[2] = {0, 0};
    for (int run = 0; run < 2; ++run)
    {
        // Built anew for each run, so the two games share nothing but the seed and the stage.
        test::PlayHarness h({.seed = 5});
        m3::Stage stage = StageFile(3);
        for (auto& goal : stage.missionInfo)
            goal.count = 9999;
        ASSERT_TRUE(h.StartStage(stage));
        // The count is tested first, so no eleventh move is started and left unfinished when the
        // board is dumped.
        for (int moves = 0; moves < 10 && h.Match().PlayHintMove(); ++moves)
            ASSERT_TRUE(h.RunUntil([&] { return h.InWait(); }, 1200));
        boards[run] = h.DumpBoard();
        scores[run] = h.Match().GameScore;
    }
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_EQ(scores[0], scores[1]);
}

} // namespace
