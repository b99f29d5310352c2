#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "pieces/BonusItem.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "stage/DataManager.h"
#include "support/BoardSoundness.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ItemType;

m3::Stage StageFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
    EXPECT_TRUE(stage.Ok()) << path;
    return stage.Ok() ? stage.Value() : m3::Stage{};
}

m3::Stage StageFile(int number)
{
    return StageFile(std::string(M3_SOURCE_DIR) + "/assets/Data/Stage/" + std::to_string(number) + ".json");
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

// Not only the moves a hint search would pick: from the opening board of every fixture, each swap the game takes
// as a move is played on its own, and the board it settles on must be sound.
TEST(Autoplay, EveryLegalOpeningSwapOfTheFixturesLeavesTheBoardSound)
{
    const std::string root = std::string(M3_SOURCE_DIR) + "/tests/fixtures/stage/";
    for (const char* name :
         {"pieces.json", "piece-mix-1.json", "piece-mix-2.json", "piece-mix-3.json", "obstacles.json", "panels.json",
          "panel-mix-1.json", "panel-mix-2.json", "panel-mix-3.json", "gravity-warp-creator.json"})
    {
        m3::Stage stage = StageFile(root + name);
        stage.limit_Move = 50;
        stage.TimeBomb_FirstCount = 40;
        for (auto& goal : stage.missionInfo)
            goal.count = 9999;
        std::set<std::array<int, 4>> swaps; // each pair once, the lower cell first
        {
            test::PlayHarness h;
            ASSERT_TRUE(h.StartStage(stage)) << name;
            for (m3::Board* a : h.Match().m_ListBoard)
                for (const m3::Board* b : h.Match().GetCanSwitching(a))
                    swaps.insert(a->Index() < b->Index() ? std::array{a->X, a->Y, b->X, b->Y}
                                                         : std::array{b->X, b->Y, a->X, a->Y});
        }
        EXPECT_FALSE(swaps.empty()) << name;
        for (const auto& [ax, ay, bx, by] : swaps)
        {
            test::PlayHarness h; // the same seed lays the same opening board
            ASSERT_TRUE(h.StartStage(stage)) << name;
            h.Swap(ax, ay, bx, by);
            ASSERT_TRUE(
                h.RunUntil([&] { return h.InWait() || h.Match().m_MatchState != m3::MatchState::Playing; }, 1800))
                << name << " swap " << ax << "," << ay << " - " << bx << "," << by;
            if (!h.InWait()) continue;
            h.Step(70); // a key that reached its cage is put away a second after landing
            EXPECT_EQ(h.Match().m_CSD.limit_Move, 49)
                << name << " swap " << ax << "," << ay << " - " << bx << "," << by;
            EXPECT_TRUE(test::BoardIsSound(h)) << name << " swap " << ax << "," << ay << " - " << bx << "," << by;
        }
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

// What only shows (here the turn a new bonus piece makes) draws from the effects' own source: turning it off must
// leave every frame of a seeded game, bonus time included, as it was.
TEST(Autoplay, AVisualSettingLeavesEveryFrameOfTheGameAsItWas)
{
    m3::Stage stage = StageFile(3);
    stage.isOrderNMission = true;
    stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Red, 12}}; // cleared early: moves left over
    auto play = [&](bool fancy)
    {
        std::vector<std::string> frames;
        test::PlayHarness h({.seed = 8});
        if (fancy)
            for (ItemType kind : {ItemType::BonusBomb, ItemType::BonusCross})
            {
                eng::Object* templ = h.Items().TemplateOf(kind);
                EXPECT_TRUE(templ && templ->Get<m3::BonusItem>()) << m3::ItemTypeName(kind);
                if (templ && templ->Get<m3::BonusItem>()) templ->Get<m3::BonusItem>()->m_SpriteRotate = false;
            }
        EXPECT_TRUE(h.Match().StartGame(stage));
        bool bonusTime = false;
        m3::MatchManager& mm = h.Match();
        for (int frame = 0; frame < 6000 && mm.m_MatchState != m3::MatchState::GameClear; ++frame)
        {
            if (h.InWait()) (void)mm.PlayHintMove();
            h.Step();
            bonusTime = bonusTime || mm.m_MatchState == m3::MatchState::BonusTime;
            frames.push_back(std::to_string(static_cast<int>(mm.m_MatchState)) + "/" +
                             std::to_string(static_cast<int>(mm.m_StepType)) + " score " +
                             std::to_string(mm.GameScore) + " moves " + std::to_string(mm.m_CSD.limit_Move) + "\n" +
                             h.DumpBoard());
        }
        EXPECT_TRUE(bonusTime) << "the run never reached its bonus time";
        return frames;
    };
    const std::vector<std::string> plain = play(false);
    const std::vector<std::string> fancy = play(true);
    ASSERT_EQ(plain.size(), fancy.size());
    for (std::size_t f = 0; f < plain.size(); ++f)
        ASSERT_EQ(plain[f], fancy[f]) << "frame " << f;
}

} // namespace
