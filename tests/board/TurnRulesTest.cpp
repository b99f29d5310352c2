// How the end of a stage meets the last move and the bursts still running.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "support/PlayHarness.h"

namespace
{

// Turning off spawning in every column keeps refills from making matches of their own, so the map
// and the swap decide the outcome.
m3::Stage Closed(const char* map)
{
    m3::Stage stage = test::StageFromMap(map);
    stage.defaultSpawnLine.fill(false);
    return stage;
}

// Goes through press, move and release as a finger would, lifting the piece at (2, 1) into row 0.
void SwapUp(test::PlayHarness& h)
{
    h.Press(2, 1);
    h.MoveTo(2, 0);
    h.Release(2, 0);
}

TEST(TurnRules, TheLastMoveMeetingTheGoalClearsTheStageInsteadOfFailingIt)
{
    test::PlayHarness h;
    m3::Stage stage = Closed("R R G B\nY B R Y\nB Y B G\n");
    stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Red, 3}};
    stage.limit_Move = 1;
    ASSERT_TRUE(h.StartStage(stage));
    SwapUp(h);
    // Waiting for either ending lets a wrong failure reach the expectations below instead of
    // running out of frames.
    ASSERT_TRUE(h.RunUntil([&] { return !h.Ui().cleared.empty() || !h.Ui().failed.empty(); }, 900)) << h.DumpBoard();
    EXPECT_EQ(h.Match().m_CSD.limit_Move, 0);
    EXPECT_TRUE(h.Ui().failed.empty());
    EXPECT_EQ(h.Match().m_MatchState, m3::MatchState::GameClear);
}

TEST(TurnRules, ABurstEndingAfterTheStageFailedDoesNotStartMatchingAgain)
{
    test::PlayHarness h;
    // The yellow from (2, 1) completes Y Y Y in row 0 and spends the one move, while column 3
    // keeps its pieces for the late burst.
    m3::Stage stage = Closed("Y Y G B\nR B Y R\nB R B G\n");
    stage.limit_Move = 1;
    ASSERT_TRUE(h.StartStage(stage));
    SwapUp(h);
    ASSERT_TRUE(h.RunUntil([&] { return !h.Ui().failed.empty(); }, 600)) << h.DumpBoard();
    ASSERT_EQ(h.Match().m_MatchState, m3::MatchState::GameFail);
    const m3::StepType failedStep = h.Match().m_StepType;
    ASSERT_NE(failedStep, m3::StepType::Matching);
    // A piece bursts late, as an effect still running would make it.
    m3::Board* late = h.Cell(3, 2);
    ASSERT_NE(late->GetItem(), nullptr);
    late->Brust(false, 0.0f, false, false);
    bool rematched = false;
    // The flag is gathered frame by frame, since a return to Matching could be over before the
    // last frame.
    for (int i = 0; i < 120; ++i)
    {
        h.Step();
        rematched = rematched || h.Match().m_StepType == m3::StepType::Matching;
    }
    EXPECT_FALSE(late->IsItemBrusting) << "the burst completed";
    EXPECT_FALSE(rematched);
    EXPECT_EQ(h.Match().m_MatchState, m3::MatchState::GameFail);
    EXPECT_EQ(h.Ui().failed.size(), 1u);
}

} // namespace
