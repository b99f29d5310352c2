#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "engine/core/Log.h"
#include "pieces/Item.h"
#include "pieces/TimeBombItem.h"
#include "support/PlayHarness.h"

namespace
{

using m3::GameContinueType;
using m3::ItemType;
using m3::MatchState;

// Clears every default spawn line flag, so a test has to account only for the pieces written in
// its map and those the match itself creates.
m3::Stage Closed(const char* map)
{
    m3::Stage stage = test::StageFromMap(map);
    stage.defaultSpawnLine.fill(false);
    return stage;
}

// Three reds in the top row after swapping (2,1) up: the red goal of 3 is met by that one move.
m3::Stage RedGoalStage(int moves, const char* map = "R R G B\nY B R Y\nB Y B G\n")
{
    m3::Stage stage = test::StageFromMap(map);
    stage.limit_Move = moves;
    stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Red, 3}};
    return stage;
}

// Cells without a piece are skipped before the predicate runs, so pred may rely on a real item. It
// is a plain function pointer and takes no capturing lambda.
int CountKind(test::PlayHarness& h, bool (*pred)(const m3::Item&))
{
    int n = 0;
    for (m3::Board* b : h.Match().m_ListBoard)
        if (const m3::Item* i = b->GetItem(); i && pred(*i)) ++n;
    return n;
}

// Wraps the member call in a free function to fit the pointer type CountKind takes.
bool IsSpecial(const m3::Item& i) { return i.IsSpecialItem(); }

TEST(BonusTime, ThreeMovesLeftBecomeThreeBonusPiecesATenthApartThenEverySpecialBursts)
{
    test::PlayHarness h;
    test::RecordingWindows& windows = h.UseWindows();
    // The swap uses one of the four moves, which leaves three to become bonus pieces.
    ASSERT_TRUE(h.StartStage(RedGoalStage(4)));
    h.Swap(2, 1, 2, 0);
    ASSERT_TRUE(h.RunUntil([&] { return h.Match().m_MatchState == MatchState::BonusTime; }, 600)) << h.DumpBoard();
    const int scoreAtClear = h.Match().GameScore;
    // Filled from the running count of the creation sound. The while loop adds one entry per
    // sound, so two pieces in the same frame would show as a gap of 0 and not go missing.
    std::vector<long long> created; // frame of each bonus piece
    long long frame = 0;
    ASSERT_TRUE(h.RunUntil(
        [&]
        {
            ++frame;
            while (static_cast<int>(created.size()) < h.Sound().Count("create_bonus"))
                created.push_back(frame);
            return windows.results > 0;
        },
        1800))
        << h.DumpBoard();
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[1] - created[0], 6); // 0.1 s at 60 frames a second
    EXPECT_EQ(created[2] - created[1], 6);
    EXPECT_EQ(h.Ui().clearBanners, 1);
    EXPECT_EQ(h.Ui().bonusBanners, 1);
    EXPECT_NE(std::find(h.Sound().music.begin(), h.Sound().music.end(), "clear_bgm"), h.Sound().music.end());
    // The move counter counts down with the pieces; the stage's own count is left as the clear found it.
    const std::vector<int>& shown = h.Ui().movesShown;
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(std::vector<int>(shown.end() - 3, shown.end()), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(h.Match().m_CSD.limit_Move, 3);
    EXPECT_EQ(h.Match().m_MatchState, MatchState::GameClear);
    EXPECT_EQ(CountKind(h, IsSpecial), 0) << h.DumpBoard();
    EXPECT_GT(h.Match().GameScore, scoreAtClear);
    EXPECT_EQ(h.Sound().musicStops, (std::vector<float>{0.5f}));
    EXPECT_EQ(windows.continues.size(), 0u);
    EXPECT_TRUE(h.Ui().cleared.empty()); // with windows the result window, not the display's end, shows the clear
}

// A cell picked for a bonus piece keeps its plain piece for 0.2 s; the next picks, 0.1 s later, must pass it over.
// The scripted draws always take the first cell they may, so without that guard every pick would be the same cell.
TEST(BonusTime, EachMoveLeftTurnsADifferentPlainPiece)
{
    test::PlayHarness h({.scripted = true});
    m3::Stage stage = Closed("R R G B\nY B R Y\nB Y B G\n");
    stage.limit_Move = 4;
    stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Red, 3}};
    ASSERT_TRUE(h.StartStage(stage));
    h.Swap(2, 1, 2, 0);
    ASSERT_TRUE(h.RunUntil([&] { return h.Match().m_MatchState == MatchState::BonusTime; }, 600)) << h.DumpBoard();
    auto isBonus = [](const m3::Item& i)
    { return i.m_ItemType == ItemType::BonusBomb || i.m_ItemType == ItemType::BonusCross; };
    int most = 0;
    for (int frame = 0; frame < 120; ++frame)
    {
        h.Step();
        most = std::max(most, CountKind(h, +isBonus));
    }
    EXPECT_EQ(h.Sound().Count("create_bonus"), 3);
    EXPECT_EQ(most, 3) << h.DumpBoard();
}

TEST(BonusTime, NoMovesLeftSkipsTheBannerAndTheMusicAndBurstsTheSpecialsAfterASecond)
{
    test::PlayHarness h;
    test::RecordingWindows& windows = h.UseWindows();
    // The single move is spent on the swap, so none is left for bonus pieces. The line piece in
    // the bottom right corner is the only special, which is why the count below is 1.
    ASSERT_TRUE(h.StartStage(RedGoalStage(1, "R R G B\nY B R Y\nB Y B Line_X:G\n")));
    h.Swap(2, 1, 2, 0);
    ASSERT_TRUE(h.RunUntil([&] { return h.Match().m_MatchState == MatchState::BonusTime; }, 600)) << h.DumpBoard();
    ASSERT_EQ(CountKind(h, IsSpecial), 1) << h.DumpBoard();
    // 55 frames are about 0.92 s.
    h.Step(55); // under a second: the special waits
    EXPECT_EQ(CountKind(h, IsSpecial), 1);
    EXPECT_TRUE(h.Ui().matchPause.empty());
    ASSERT_TRUE(h.RunUntil([&] { return windows.results > 0; }, 600)) << h.DumpBoard();
    EXPECT_EQ(CountKind(h, IsSpecial), 0) << h.DumpBoard();
    EXPECT_EQ(h.Ui().clearBanners, 0);
    EXPECT_EQ(h.Ui().bonusBanners, 0);
    EXPECT_EQ(std::find(h.Sound().music.begin(), h.Sound().music.end(), "clear_bgm"), h.Sound().music.end());
    EXPECT_EQ(h.Sound().Count("create_bonus"), 0);
    // A special on the board shows the skip overlay at once; it goes when bonus time ends.
    EXPECT_EQ(h.Ui().matchPause, (std::vector<bool>{true, false}));
}

TEST(BonusTime, ATapOnTheOverlayStopsThePiecesAndScoresTheRestAtOnce)
{
    test::PlayHarness h;
    test::RecordingWindows& windows = h.UseWindows();
    // 30 moves are left after the swap. At six frames apart, the pieces would take 29 * 6 = 174
    // frames from first to last, which leaves ample time to tap in the middle.
    ASSERT_TRUE(h.StartStage(RedGoalStage(31)));
    h.Swap(2, 1, 2, 0);
    ASSERT_TRUE(h.RunUntil([&] { return h.Match().m_MatchState == MatchState::BonusTime; }, 600)) << h.DumpBoard();
    h.Match().MatchPauseTap(); // before the overlay shows: nothing
    EXPECT_FALSE(h.Match().MatchPause);
    ASSERT_TRUE(h.RunUntil([&] { return h.Match().IsMatchPauseShown(); }, 600));
    // The pieces made, the score and the multiplier are all read before the tap, as the base for
    // the sums below. The two asserts make sure the tap falls between the first piece and the
    // last, so that some moves are left to score.
    const int made = h.Sound().Count("create_bonus");
    ASSERT_GT(made, 0);
    ASSERT_LT(made, 30);
    const int score = h.Match().GameScore;
    const int multiplier = h.Match().BonusComboCnt;
    h.Match().MatchPauseTap();
    EXPECT_TRUE(h.Match().MatchPause);
    EXPECT_FALSE(h.Match().IsMatchPauseShown());
    ASSERT_TRUE(h.RunUntil([&] { return windows.results > 0; }, 600)) << h.DumpBoard();
    EXPECT_EQ(h.Sound().Count("create_bonus"), made);
    // Each move left counts as a bonus piece of 200 at the growing multiplier, on top of what the board adds.
    const int left = 30 - made;
    // The multiplier rises by one per move: starting at 2 with three moves left, this gives 200 *
    // (2 + 3 + 4) = 1800. It is a lower bound because the board's own specials add to the score as
    // well.
    long long floor = 0;
    for (int i = 0; i < left; ++i)
        floor += 200LL * (multiplier + i);
    EXPECT_GE(h.Match().GameScore - score, floor);
    EXPECT_EQ(h.Ui().matchPause, (std::vector<bool>{true, false}));
}

// The skipped bonus on a fixed board: the moves left as factory bonus pieces, then the cells the board's bonus
// pieces would hit, then the specials themselves, each at its own multiplier.
TEST(BonusTime, TheSkippedScoreOfAKnownBoard)
{
    test::PlayHarness h;
    test::RecordingWindows& windows = h.UseWindows();
    // Both specials reach the plain piece at (1, 1), but it scores once, so three plain pieces
    // count and not four. The total is 1200 + 800 + 60 + 1000 = 3060. An exact sum is possible
    // only because no other pieces come into play.
    m3::Stage stage = Closed("BonusCross:- R G\nB Y BonusBomb:-\nG B Y\n");
    stage.limit_Move = 3;
    stage.missionInfo.clear(); // cleared at once: bonus time starts with the opening board
    ASSERT_TRUE(h.Match().StartGame(stage));
    // Set directly and before the first step, since MatchPauseTap does nothing until the overlay
    // is shown.
    h.Match().MatchPause = true; // the skip came before any piece was made
    ASSERT_TRUE(h.RunUntil([&] { return windows.results > 0; }, 600)) << h.DumpBoard();
    // Moves: 200 x (1 + 2 + 3). Marks: the cross hits itself and (1,1), the bomb (2,0), (1,1) and (2,2); the
    // cross scores 200 x 4, each plain piece 20; the bomb is not marked and scores as a special, 200 x 5.
    EXPECT_EQ(h.Match().GameScore, 1200 + 800 + 3 * 20 + 1000);
    EXPECT_EQ(h.Sound().Count("create_bonus"), 0);
    EXPECT_EQ(CountKind(h, IsSpecial), 2); // skipped: nothing burst
}

TEST(BonusTime, ABoardThatGivesNoPlainPieceBackStillEndsAndScoresTheMovesLeft)
{
    test::PlayHarness h;
    test::RecordingWindows& windows = h.UseWindows();
    // Two specials and no plain piece, with spawning off: nothing on the board can be turned into
    // a bonus piece. Bonus time must still end within the frame limit and not wait for one.
    m3::Stage stage = Closed("Line_X:R Line_Y:B\n");
    stage.limit_Move = 2;
    stage.missionInfo.clear();
    ASSERT_TRUE(h.Match().StartGame(stage));
    ASSERT_TRUE(h.RunUntil([&] { return windows.results > 0; }, 1200)) << h.DumpBoard();
    EXPECT_EQ(h.Sound().Count("create_bonus"), 0);
    EXPECT_EQ(CountKind(h, IsSpecial), 0);
    // The two moves as bonus pieces, after the two line pieces took the first multipliers or not: at least 200 + 400.
    EXPECT_GE(h.Match().GameScore, 600);
    EXPECT_EQ(h.Match().m_MatchState, MatchState::GameClear);
}

// ---- Failures and continues ----

TEST(GameFail, TheFailTypeAndTheFailuresSoFarPickTheWindowAndTheOffer)
{
    struct Case
    {
        m3::FailType why;
        int before; // CountineFail
        bool gameOver;
        GameContinueType type;
    };
    // The offer grows with the failures before this one: none gives moves only, one adds the first
    // item, and two or more stay at the second, as the rows with 6 and 4 show. In the game over
    // rows the type is a filler that is not compared.
    const Case cases[] = {
        {m3::FailType::Limit_Move, 0, false, GameContinueType::MovePlus},
        {m3::FailType::Limit_Move, 1, false, GameContinueType::MovePlus_Item1},
        {m3::FailType::Limit_Move, 2, false, GameContinueType::MovePlus_Item2},
        {m3::FailType::Limit_Move, 6, false, GameContinueType::MovePlus_Item2},
        {m3::FailType::TimeBombOver, 0, false, GameContinueType::Bomb_MovePlus},
        {m3::FailType::TimeBombOver, 1, false, GameContinueType::Bomb_MovePlus_Item1},
        {m3::FailType::TimeBombOver, 2, false, GameContinueType::Bomb_MovePlus_Item2},
        {m3::FailType::TimeBombOver, 4, false, GameContinueType::Bomb_MovePlus_Item2},
        {m3::FailType::ShufflingOver, 0, true, GameContinueType::MovePlus},
        {m3::FailType::None, 1, true, GameContinueType::MovePlus},
    };
    // A new harness for each case keeps windows, counters and callbacks of one row out of the
    // next.
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        test::RecordingWindows& windows = h.UseWindows();
        std::vector<std::pair<int, bool>> finished;
        h.Match().stageFinished = [&finished](int stage, bool isFail) { finished.emplace_back(stage, isFail); };
        ASSERT_TRUE(h.StartMap("R G B\nG B R\n"));
        // An arbitrary number that the stageFinished callback has to hand back.
        h.Match().m_StageIndex = 7;
        h.Play().missions->m_FailType = c.why;
        h.Match().CountineFail = c.before;
        std::vector<std::string> warnings;
        // Installed after the stage has started, so only warnings from the failure itself are
        // counted. Just the None row expects one.
        eng::ScopedLogSink sink(
            [&](eng::LogLevel level, std::string_view, std::string_view m)
            {
                if (level == eng::LogLevel::Warning) warnings.emplace_back(m);
            });
        // No frame is stepped after this call, so the window, the callback and the raised failure
        // count must all be in place when it returns. The window is given the count that already
        // includes this failure.
        h.Match().SetMatchState(MatchState::GameFail);
        const std::string name = std::to_string(static_cast<int>(c.why)) + "/" + std::to_string(c.before);
        EXPECT_EQ(windows.gameOvers, c.gameOver ? 1 : 0) << name;
        if (c.gameOver)
        {
            EXPECT_TRUE(windows.continues.empty()) << name;
        }
        else
        {
            ASSERT_EQ(windows.continues.size(), 1u) << name;
            EXPECT_EQ(windows.continues[0], (test::RecordingWindows::Continue{c.type, c.before + 1})) << name;
        }
        EXPECT_EQ(warnings.size(), c.why == m3::FailType::None ? 1u : 0u) << name;
        EXPECT_EQ(h.Match().CountineFail, c.before + 1) << name;
        EXPECT_EQ(finished, (std::vector<std::pair<int, bool>>{{7, true}})) << name;
    }
}

TEST(ContinueBonus, EachTypeGivesItsMovesBombTimeAndFreeSpecials)
{
    struct Case
    {
        GameContinueType type;
        int movesBefore, bombBefore;
        int movesAfter, bombAfter;
        int specials;
    };
    // The two families follow opposite rules. MovePlus adds five moves (1 becomes 6) and lifts a
    // bomb to at least 5 (4 becomes 5, 9 stays). Bomb_MovePlus lifts the moves to at least 5 (2
    // becomes 5, 7 stays) and adds five to the bomb (6 becomes 11). The item suffix sets the
    // number of free specials.
    const Case cases[] = {
        {GameContinueType::MovePlus, 0, 2, 5, 5, 0},             // a bomb about to go off is set to 5
        {GameContinueType::MovePlus, 0, 7, 5, 7, 0},             // one further off keeps its count
        {GameContinueType::MovePlus_Item1, 0, 4, 5, 5, 1},       //
        {GameContinueType::MovePlus_Item2, 1, 9, 6, 9, 2},       //
        {GameContinueType::Bomb_MovePlus, 7, 2, 7, 7, 0},        // enough moves: none added, the bomb still gains 5
        {GameContinueType::Bomb_MovePlus_Item1, 2, 6, 5, 11, 1}, // moves raised to 5
        {GameContinueType::Bomb_MovePlus_Item2, 0, 0, 5, 5, 2},  //
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        m3::Stage stage = Closed("R G B Y R\nG B TimeBomb:Y R G\nB Y R G B\nY R G B Y\n");
        // 99 reds cannot be collected from a board of 20 pieces, so the stage does not clear while
        // the bonus is being handed out.
        stage.missionInfo = {{m3::MissionType::OrderN, m3::MissionKind::Red, 99}};
        ASSERT_TRUE(h.StartStage(stage));
        // The cast itself checks nothing. The assert after it confirms the type before the bomb's
        // counter is touched.
        auto* bomb = static_cast<m3::TimeBombItem*>(h.ItemAt(2, 1));
        ASSERT_TRUE(bomb && bomb->m_ItemType == ItemType::TimeBomb);
        bomb->TimeBombCnt(c.bombBefore);
        // From here the fields imitate a failed stage without playing one: the moves left, the
        // bomb flag and the match state. ContinueBonus has to clear the flag again.
        h.Match().m_CSD.limit_Move = c.movesBefore;
        m3::MissionManager& missions = *h.Play().missions;
        missions.IsTimeBombOver = true;
        h.Match().m_MatchState = MatchState::GameFail;
        missions.ContinueBonus(c.type);
        const std::string name = std::to_string(static_cast<int>(c.type));
        // Moves arrive one by one, so the counts are read only after the adding has ended.
        ASSERT_TRUE(h.RunUntil([&] { return missions.m_MoveAddtype == m3::MissionManager::MoveAddType::None; }, 120))
            << name;
        EXPECT_EQ(h.Match().m_CSD.limit_Move, c.movesAfter) << name;
        EXPECT_EQ(bomb->TimeBombCnt(), c.bombAfter) << name;
        EXPECT_FALSE(missions.IsTimeBombOver) << name;
        // The specials land later than the moves are counted, so their sound is checked only once
        // the board is back in its waiting state.
        ASSERT_TRUE(h.RunUntil([&] { return h.InWait(); }, 600)) << name << "\n" << h.DumpBoard();
        EXPECT_EQ(h.Sound().Count("tm"), c.specials) << name;
        // The display is told the real gain, not a fixed five: 2 raised to 5 shows 3, and 7 left
        // at 7 shows nothing.
        EXPECT_EQ(h.Ui().movePlus,
                  c.movesAfter > c.movesBefore ? std::vector<int>{c.movesAfter - c.movesBefore} : std::vector<int>{})
            << name;
    }
}

TEST(MoveAddCnt, AddsOneMoveAtOnceThenOneEveryPointOneFiveSecondsAndEndsAfterTheLast)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartMap("R G B\nG B R\n"));
    m3::MissionManager& missions = *h.Play().missions;
    const int before = h.Match().m_CSD.limit_Move;
    // Drops the counts shown while the stage started, which would otherwise enter the map below
    // and break its expected size of 3.
    h.Ui().movesShown.clear();
    std::map<int, long long> shownAt; // count shown -> frame
    long long frame = 0;
    long long endedAt = -1;
    missions.MoveAddCnt(m3::MissionManager::MoveAddType::Continue, 3, [&] { endedAt = frame; });
    EXPECT_EQ(missions.m_MoveAddtype, m3::MissionManager::MoveAddType::Continue);
    EXPECT_EQ(h.Ui().movePlus, (std::vector<int>{3}));
    ASSERT_TRUE(h.RunUntil(
        [&]
        {
            // The whole list is read again on each pass. emplace leaves an existing key alone, so
            // each count keeps the frame in which it first appeared.
            for (int v : h.Ui().movesShown)
                shownAt.emplace(v, frame);
            ++frame;
            return endedAt >= 0;
        },
        120));
    EXPECT_EQ(h.Match().m_CSD.limit_Move, before + 3);
    ASSERT_EQ(shownAt.size(), 3u);
    EXPECT_EQ(shownAt[before + 1], 0);
    EXPECT_EQ(shownAt[before + 2], 9); // 0.15 s
    EXPECT_EQ(shownAt[before + 3], 18);
    // The end comes one more interval of nine frames after the last move, 18 + 9, and not together
    // with it.
    EXPECT_EQ(endedAt, 27);
    EXPECT_EQ(missions.m_MoveAddtype, m3::MissionManager::MoveAddType::None);

    int ended = 0;
    // With nothing to add, the callback has to run inside the call, as no frame is stepped before
    // it is checked.
    missions.MoveAddCnt(m3::MissionManager::MoveAddType::Continue, 0, [&] { ++ended; });
    EXPECT_EQ(ended, 1); // nothing to add: done after the animation
    EXPECT_EQ(h.Match().m_CSD.limit_Move, before + 3);
}

TEST(AdReward_Item, ASpecialFliesOntoAPlainPieceInItsColourWithTouchesLocked)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartMap("R G B\nG B R\nB R G\n"));
    std::vector<m3::ColorType> before;
    // An empty cell is stored as None and not skipped, so that position i here matches cell i of
    // the board in the search below.
    for (m3::Board* b : h.Match().m_ListBoard)
        before.push_back(b->GetItem() ? b->GetItem()->m_Color : m3::ColorType::None);
    h.Match().AdReward_Item(2);
    EXPECT_EQ(h.Match().m_TouchState, m3::TouchState::NotTouch);
    EXPECT_EQ(h.Match().SpecialsInFlight(), 1);
    // Half a second into the flight the target must still be a plain piece: the change happens on
    // landing, not at launch.
    h.Step(30);
    EXPECT_EQ(CountKind(h, IsSpecial), 0); // still in the air
    ASSERT_TRUE(h.RunUntil([&] { return h.Match().SpecialsInFlight() == 0; }, 120));
    EXPECT_EQ(h.Match().m_TouchState, m3::TouchState::Switching);
    int found = 0;
    // The target is not known in advance, so all cells are searched. The new piece must have the
    // colour the cell had before and its cell must be marked for a match check.
    for (std::size_t i = 0; i < h.Match().m_ListBoard.size(); ++i)
        if (const m3::Item* it = h.Match().m_ListBoard[i]->GetItem(); it && it->m_ItemType == ItemType::Line_C)
        {
            ++found;
            EXPECT_EQ(it->m_Color, before[i]);
            EXPECT_TRUE(h.Match().m_ListBoard[i]->IsMatchingCheck);
        }
    EXPECT_EQ(found, 1) << h.DumpBoard();
    EXPECT_EQ(h.Sound().Count("tm"), 1);

    h.Match().AdReward_Item(5); // no such reward
    EXPECT_EQ(h.Match().SpecialsInFlight(), 0);
}

TEST(AdReward_Item, IsLostOnABoardWithoutPlainPieces)
{
    test::PlayHarness h;
    // Neither the two line pieces nor the donut counts as plain, so the reward has no target.
    ASSERT_TRUE(h.LoadStage(Closed("Line_X:R Donut:- Line_Y:B\n")));
    h.Match().AdReward_Item(3);
    EXPECT_EQ(h.Match().SpecialsInFlight(), 0);
    // A second of frames gives a late landing the chance to show itself. The touch state is
    // checked too, because a lost reward must not leave the board locked.
    h.Step(60);
    EXPECT_EQ(h.Sound().Count("tm"), 0);
    EXPECT_EQ(h.Match().m_TouchState, m3::TouchState::Switching);
}

} // namespace
