#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "engine/scene/SpriteRenderer.h"
#include "support/PlayHarness.h"

namespace
{

using Calls = std::vector<std::string>;

constexpr const char* kMap = "R G B Y\n"
                             "G B Y R\n"
                             "B Y R G\n";

// The combo ladder hears of a turn with more than three waves, only while playing; the count restarts either way.
TEST(PlayServices, ComboTextReportsTheComboAchievementOnlyAboveThreeWhilePlaying)
{
    struct Case
    {
        m3::MatchState state;
        int combo;
        Calls want;
    };
    const std::vector<Case> cases = {
        {m3::MatchState::Playing, 3, {}},
        {m3::MatchState::Playing, 4, {"Achivenment_Combo(4)"}},
        {m3::MatchState::Playing, 9, {"Achivenment_Combo(9)"}},
        {m3::MatchState::BonusTime, 6, {}},
        {m3::MatchState::GameFail, 6, {}},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap(kMap));
        h.Services().calls.clear();
        h.Match().m_MatchState = c.state;
        h.Match().ComboCnt = c.combo;
        h.Match().ComboText();
        EXPECT_EQ(h.Services().calls, c.want) << c.combo;
        EXPECT_EQ(h.Match().ComboCnt, 1);
    }
}

// A stage start names the stage being played, starts the play-time clock and sends the enter event with the plays
// counted so far; the end of a cleared attempt counts and reports it, and its play time in whole seconds.
TEST(PlayServices, StageStartAndClearReportTheStageRecordAndThePlayTime)
{
    test::PlayHarness h;
    test::RecordingServices& s = h.Services();
    s.plays = 4;
    s.clears = 1;
    s.currentStage = 9;
    s.days = 3;
    s.now = 100.25;
    m3::Stage stage = test::StageFromMap(kMap);
    stage.scoreStar2 = 100;
    stage.scoreStar3 = 1000;
    h.Match().m_StageIndex = 7;
    ASSERT_TRUE(h.StartStage(stage));
    EXPECT_EQ(s.calls, (Calls{"NowPlayStage(7)", "Enter(7,4)"}));
    EXPECT_TRUE(h.Match().IsPlaytimeChk);

    s.calls.clear();
    s.now = 163.9; // 63.65 s later
    h.Match().GameScore = 150;
    h.Match().CountineFail = 1;
    h.Ui().cashUse = {2, 0, 1};
    h.Match().SetMatchState(m3::MatchState::GameClear);
    EXPECT_EQ(s.calls,
              (Calls{"Play(7,5)", "Clear(7,2,5)", "Continue(7,1)", "Score(7,150)", "Star(7,2)", "DayCounter(3,7)",
                     "CashItem_H(7,2)", "CashItem_L(7,1)", "SaveStageRecord(7)", "PlayTime(7,63)"}));
}

// A failed attempt saves its fail count at once and reports the continues before this failure; the newest stage
// and a first day send no day counter; an attempt sent to the background reports no play time.
TEST(PlayServices, AFailedAttemptAndAPausedOneReportAsTheRulesSay)
{
    test::PlayHarness h;
    test::RecordingServices& s = h.Services();
    s.plays = 2;
    s.fails = 5;
    s.currentStage = 7;
    s.days = 4;
    h.Match().m_StageIndex = 7;
    ASSERT_TRUE(h.StartStage(test::StageFromMap(kMap)));
    s.calls.clear();
    h.Match().CountineFail = 2;
    h.Match().Analytics_GameEnd(false);
    EXPECT_EQ(s.calls, (Calls{"Play(7,3)", "SaveFail(7)", "Fail(7,6,3)", "Continue(7,1)", "SaveStageRecord(7)"}));

    s.calls.clear();
    h.Match().OnApplicationPause(true);
    h.Match().PlayTimeCheck();
    h.Match().Analytics_GameEnd(true);
    for (const std::string& call : s.calls)
    {
        EXPECT_NE(call.rfind("PlayTime", 0), 0u) << call;
        EXPECT_NE(call.rfind("DayCounter", 0), 0u) << call; // stage 7 is the newest one
    }
}

// A new backdrop every 10 stages, cycling through the list; numbers below 1 keep to the first. It fills the camera.
TEST(PlayServices, TheBackdropChangesEveryTenStagesAndFillsTheCamera)
{
    test::PlayHarness h;
    m3::MatchManager& mm = h.Match();
    ASSERT_NE(mm.m_Background, nullptr);
    ASSERT_EQ(mm.m_backSprite.size(), 3u);
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "board/back_1"},  {10, "board/back_1"},  {11, "board/back_2"}, {25, "board/back_3"},
        {31, "board/back_1"}, {300, "board/back_3"}, {0, "board/back_1"},  {-12, "board/back_1"},
    };
    for (const auto& [stageIndex, sprite] : cases)
    {
        mm.SetBackground(stageIndex);
        EXPECT_EQ(mm.m_Background->sprite, sprite) << stageIndex;
    }
    EXPECT_EQ(h.Ui().backgrounds.size(), cases.size()); // the display hears of every change
    mm.m_cameraHalfHeight = 6.0f;
    mm.SetBackgroundSize();
    EXPECT_FLOAT_EQ(mm.m_Background->size.y, 12.0f);
    EXPECT_FLOAT_EQ(mm.m_Background->size.x, 12.0f / 960.0f * 540.0f);

    mm.m_backSprite.clear(); // no backdrop listed: the sprite stays, nothing breaks
    mm.SetBackground(40);
    EXPECT_EQ(mm.m_Background->sprite, "board/back_1");
}

// While the skip overlay shows, a press anywhere skips the bonus time and hides it; without the overlay a press
// skips nothing, and a press of an earlier frame does not count later.
TEST(PlayServices, APressSkipsTheBonusTimeOnlyWhileTheSkipOverlayShows)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(test::StageFromMap(kMap)));
    m3::MatchManager& mm = h.Match();
    h.PressWorld({-20.0f, 20.0f}); // off the board, no overlay
    h.ReleaseWorld({-20.0f, 20.0f});
    EXPECT_FALSE(mm.MatchPause);

    mm.m_MatchState = m3::MatchState::BonusTime;
    mm.EnableMatchPause();
    ASSERT_TRUE(mm.IsMatchPauseShown());
    h.Step(3);
    EXPECT_FALSE(mm.MatchPause); // the old press is not taken again
    h.PressWorld({-20.0f, 20.0f});
    EXPECT_TRUE(mm.MatchPause);
    EXPECT_FALSE(mm.IsMatchPauseShown());
    ASSERT_FALSE(h.Ui().matchPause.empty());
    EXPECT_FALSE(h.Ui().matchPause.back()); // the display hid it
}

} // namespace

namespace
{

// Turn rules of the combo and the goals: the wave sound names the wave up to five while the count goes on, waves
// outside play neither count nor show praise, and a stage keeps its first four goals.
TEST(TurnRules, TheComboSoundStopsAtFiveAndOnlyPlayCountsOrPraises)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(kMap));
    m3::MatchManager& mm = h.Match();
    mm.m_MatchState = m3::MatchState::Playing;
    mm.ComboCnt = 1;
    h.Sound().clips.clear();
    for (int wave = 0; wave < 7; ++wave)
        mm.ComboPlus(true);
    EXPECT_EQ(h.Sound().clips, (Calls{"combo1", "combo2", "combo3", "combo4", "combo5", "combo5", "combo5"}));
    EXPECT_EQ(mm.ComboCnt, 8);
    mm.ComboPlus(false); // a combination swap counts without a sound
    EXPECT_EQ(mm.ComboCnt, 9);
    EXPECT_EQ(h.Sound().clips.size(), 7u);

    h.Ui().combos.clear();
    mm.m_MatchState = m3::MatchState::BonusTime;
    mm.ComboCnt = 4;
    mm.ComboPlus(true);
    EXPECT_EQ(mm.ComboCnt, 4); // no count outside play
    mm.ComboText();
    EXPECT_TRUE(h.Ui().combos.empty()); // and no praise
    EXPECT_FALSE(mm.IsShowComboText);
    EXPECT_EQ(mm.ComboCnt, 1);
    mm.m_MatchState = m3::MatchState::Playing;
    mm.ComboCnt = 4;
    mm.ComboText();
    EXPECT_EQ(h.Ui().combos, (std::vector<int>{4}));
    EXPECT_TRUE(mm.IsShowComboText);
}

TEST(TurnRules, AStageKeepsItsFirstFourGoals)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap(kMap);
    stage.isOrderNMission = true;
    stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Red, 5},
                         {m3::MissionType::OrderN, m3::MissionKind::Yellow, 6},
                         {m3::MissionType::OrderN, m3::MissionKind::Green, 7},
                         {m3::MissionType::OrderN, m3::MissionKind::Blue, 8},
                         {m3::MissionType::OrderN, m3::MissionKind::Purple, 9}};
    ASSERT_TRUE(h.StartStage(stage));
    const auto& goals = h.Play().missions->List_MsInfo_PC;
    ASSERT_EQ(goals.size(), 4u);
    EXPECT_EQ(goals.front().kind, m3::MissionKind::Red);
    EXPECT_EQ(goals.back().kind, m3::MissionKind::Blue);
    EXPECT_EQ(h.Play().missions->List_MsInfo_UI.size(), 4u);
}

} // namespace
