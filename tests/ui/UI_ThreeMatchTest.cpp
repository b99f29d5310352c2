/*
 * Drives the in-game display through simulated frames and reads back what it shows: moves, score
 * and stars, goals, icon flights and popups. Two table tests call static lookups and need no
 * scene, while the others share a fixture that builds the display and replaces its text, sound and
 * stage number sources with small lambdas. Calls on the display mostly start timed work that
 * advances only when the engine steps. A test therefore makes a call, steps a counted number of
 * frames, and checks just before and just after the moment something is due.
 */
#include "ui/UI_ThreeMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"
#include "ui/GoalItem.h"

namespace
{

// The shipped layout, built headless in a scene, with a text table that names each row and a sound recorder.
class HudTest : public ::testing::Test
{
protected:
    // The order matters: the component types are registered before the layout that uses them is
    // instantiated, and the hooks are set before Build and StartUI so that anything either one
    // asks for already has an answer. The closing Layout call gives the canvas its geometry before
    // a test reads from it.
    void SetUp() override
    {
        eng::RegisterUiComponents(m_loader);
        const eng::UiLayouts layouts(m_resources, m_loader);
        auto made = layouts.Instantiate(engine.GetScene(), "ui/UI_ThreeMatch", nullptr);
        // A fatal failure here ends SetUp and makes GoogleTest skip the test body, so no test goes
        // on to use a null root or hud.
        ASSERT_TRUE(made) << made.Error().message;
        root = made.Value();
        root->Get<eng::Canvas>()->SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 4.8f));
        hud = &engine.GetScene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
        hud->localize = [](int id) { return "t" + std::to_string(id); };
        hud->sound = [this](std::string_view clip) { sounds.emplace_back(clip); };
        hud->stageNumber = [] { return 3; };
        hud->Build(*root);
        hud->StartUI();
        root->Get<eng::Canvas>()->Layout();
    }
    // A step is a sixtieth of a second, so a duration in seconds times 60 gives n: 0.15 is 9
    // frames.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }

    eng::Engine engine;
    eng::TemplateLoader m_loader;
    const eng::Resources m_resources{{{}, {}, M3_SOURCE_DIR "/assets"}};
    // Both pointers are borrowed from the engine's scene and stay null until SetUp has run.
    eng::Object* root = nullptr;
    m3::UI_ThreeMatch* hud = nullptr;
    std::vector<std::string> sounds;
};

TEST(HudTable, ComboPraiseByCount)
{
    struct Case
    {
        int combo;
        int index;
        std::string_view sound;
    };
    // Over these rows the index is the combo less 4, held at 5 from nine upwards: 8 gives 4, while
    // 12 would give 8 and is held at 5. Three earns no praise, shown by -1 and an empty clip name.
    const Case cases[] = {{3, -1, ""},
                          {4, 0, "compose_well_done"},
                          {5, 1, "compose_perfect"},
                          {6, 2, "compose_victory"},
                          {7, 3, "compose_fantastic"},
                          {8, 4, "compose_amazing"},
                          {9, 5, "compose_follow me"},
                          {12, 5, "compose_follow me"}};
    for (const Case& c : cases)
    {
        const auto praise = m3::UI_ThreeMatch::ComboFor(c.combo);
        EXPECT_EQ(praise.index, c.index) << c.combo;
        EXPECT_EQ(praise.sound, c.sound) << c.combo;
    }
}

TEST(HudTable, GoalSpriteNames)
{
    EXPECT_EQ(m3::GoalItem::GetMissionSpriteName(m3::MissionKind::Red), "item_01");
    EXPECT_EQ(m3::GoalItem::GetMissionSpriteName(m3::MissionKind::Cracker), "panel_cracker_rnd");
    EXPECT_EQ(m3::GoalItem::GetMissionSpriteName(m3::MissionKind::Stele), "panel_Stele");
    EXPECT_EQ(m3::GoalItem::GetMissionSpriteName(m3::MissionKind::None), "");
    // A raw number cast to the enum must give the same empty name as None.
    EXPECT_EQ(m3::GoalItem::GetMissionSpriteName(static_cast<m3::MissionKind>(41)), "");
}

TEST_F(HudTest, ComboShowsABannerPlaysItsSoundAndGoesBackToThePool)
{
    EXPECT_FALSE(hud->SetComboText(3));
    EXPECT_EQ(hud->ActivePopups(), 0);
    EXPECT_TRUE(hud->SetComboText(12));
    EXPECT_EQ(sounds, std::vector<std::string>{"compose_follow me"});
    EXPECT_EQ(hud->ActivePopups(), 1);
    // 72 frames are 1.2 seconds, still inside the 1.3 the banner lives; the next ten make it about
    // 1.37, when it must be back in the pool.
    Frames(72); // held 1.0, faded 0.3
    EXPECT_EQ(hud->ActivePopups(), 1);
    Frames(10);
    EXPECT_EQ(hud->ActivePopups(), 0);
    // With the switch off, even a combo of six, which has its own praise, is refused.
    hud->m_UseComboText = false;
    EXPECT_FALSE(hud->SetComboText(6));
}

TEST_F(HudTest, MovesPopThenShowTheCountWithTheWarningLookBelowSix)
{
    hud->MoveCountSetting(5);
    Frames(6);
    EXPECT_NE(hud->MovesText(), "5"); // the text changes when the pop ends, 0.15 after the call
    Frames(4);
    EXPECT_EQ(hud->MovesText(), "5");
    EXPECT_TRUE(hud->MovesWarningLook());
    EXPECT_EQ(hud->MovesColor().g, hud->m_movesWarningColor.g);

    hud->MoveCountSetting(6);
    Frames(10);
    EXPECT_EQ(hud->MovesText(), "6");
    EXPECT_FALSE(hud->MovesWarningLook());
    EXPECT_EQ(hud->MovesColor().g, hud->m_movesColor.g);

    // The hook reads this local by reference whenever the display asks, so it has to outlive the
    // frames stepped below.
    bool bonus = true;
    hud->inBonusTime = [&bonus] { return bonus; };
    hud->MoveCountSetting(2);
    Frames(10);
    EXPECT_EQ(hud->MovesText(), "2");
    EXPECT_FALSE(hud->MovesWarningLook()); // bonus time counts down without the warning

    hud->MoveWarning();
    // Silence here proves two things: the reminder is delayed rather than played by the call, and
    // none of the earlier count changes made a sound.
    EXPECT_TRUE(sounds.empty());
    Frames(31);
    EXPECT_EQ(sounds, std::vector<std::string>{"5move_reminder"});
}

TEST_F(HudTest, ScoreCountsRetargetsAndLightsStarsAtTheirThresholds)
{
    hud->starScores = {1000, 2000, 4000};
    hud->ScoreUIInit();
    // A star sits on the bar at its threshold divided by the third one: 1000 / 4000 is 0.25 and
    // 2000 / 4000 is 0.5.
    EXPECT_FLOAT_EQ(hud->StarPercent(0), 0.25f);
    EXPECT_FLOAT_EQ(hud->StarPercent(1), 0.5f);
    EXPECT_EQ(hud->ScoreLabel(), "0");

    hud->ScoreUpdate(1000);
    Frames(9); // 0.15 of 0.3
    const float midway = hud->CurrentScore();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1000.0f);
    hud->ScoreUpdate(2500); // restarts from what is shown, again 0.3
    // The new count also takes 0.3 seconds, or 18 frames, so it still runs after 17 and has ended
    // after 19. Had the second call kept the first one's clock, it would have been over by now.
    Frames(17);
    EXPECT_TRUE(hud->ScoreCounting());
    Frames(2);
    EXPECT_FALSE(hud->ScoreCounting());
    EXPECT_FLOAT_EQ(hud->CurrentScore(), 2500.0f);
    EXPECT_EQ(hud->ScoreLabel(), "2,500");
    EXPECT_TRUE(hud->StarShown(0));
    EXPECT_TRUE(hud->StarShown(1)); // exactly at the threshold counts
    EXPECT_FALSE(hud->StarShown(2));
    // 2500 / 4000.
    EXPECT_FLOAT_EQ(hud->ScoreFill(), 0.625f);

    hud->ScoreUpdate(9000);
    Frames(20);
    EXPECT_TRUE(hud->StarShown(2));
    EXPECT_FLOAT_EQ(hud->ScoreFill(), 1.0f); // beyond three stars the bar stays full

    // A zero takes effect inside the call: no frame is stepped before the checks.
    hud->ScoreUpdate(0); // a new attempt
    EXPECT_FALSE(hud->StarShown(0));
    EXPECT_FLOAT_EQ(hud->CurrentScore(), 0.0f);
}

TEST_F(HudTest, NoThreeStarScoreNeverDivides)
{
    // The third threshold is the divisor for the bar, so zero must leave the fill at 0 instead of
    // infinity. No star lights either, although 500 is above a threshold of 0.
    hud->starScores = {0, 0, 0};
    hud->ScoreUIInit();
    hud->ScoreUpdate(500);
    Frames(20);
    EXPECT_EQ(hud->ScoreLabel(), "500");
    EXPECT_FALSE(hud->StarShown(0));
    EXPECT_FLOAT_EQ(hud->ScoreFill(), 0.0f);
}

TEST_F(HudTest, GoalsShowCountsAndACheckAtZero)
{
    const std::vector<m3::MissionInfo> goals{{m3::MissionType::OrderN, m3::MissionKind::Red, 12},
                                             {m3::MissionType::OrderN, m3::MissionKind::Bread, 0}};
    hud->MissionInit(goals);
    EXPECT_TRUE(hud->GoalShown(0));
    EXPECT_TRUE(hud->GoalShown(1));
    EXPECT_FALSE(hud->GoalShown(2));
    EXPECT_EQ(hud->GoalLabel(0), "12");
    EXPECT_FALSE(hud->GoalChecked(0));
    EXPECT_TRUE(hud->GoalChecked(1));
    // The check replaces the number, so a finished goal has an empty label rather than "0".
    EXPECT_EQ(hud->GoalLabel(1), "");
    hud->MissionUpdate(0, {m3::MissionType::OrderN, m3::MissionKind::Red, 0});
    EXPECT_TRUE(hud->GoalChecked(0));
}

TEST_F(HudTest, AFlightArrivesOnItsFrameAndRunsItsActionOnce)
{
    hud->MissionInit({{m3::MissionType::OrderN, m3::MissionKind::Red, 5}});
    eng::Object& piece = engine.GetScene().Create("piece");
    int arrived = 0;
    // speed 0.025 + 0.01/60 per step: progress passes 1 on the 36th step.
    hud->GetMissionItemAnim(piece, 0, m3::MissionKind::Red, 0, false, [&] { ++arrived; });
    EXPECT_EQ(hud->FlightsInFlight(), 1);
    Frames(35);
    EXPECT_EQ(arrived, 0);
    Frames(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(hud->FlightsInFlight(), 0);
    // Further frames must not run the action again.
    Frames(10);
    EXPECT_EQ(arrived, 1);

    // The sixth icon of a cascade starts at 0.010 and takes longer.
    hud->GetMissionItemAnim(piece, 0, m3::MissionKind::Red, 5, false, [&] { ++arrived; });
    // After 60 steps this flight has covered only about 0.9 of its way, whereas the first had
    // landed by step 36; 30 more are ample.
    Frames(60);
    EXPECT_EQ(arrived, 1);
    Frames(30);
    EXPECT_EQ(arrived, 2);
}

TEST_F(HudTest, ARestartDropsFlightsWithoutTheirActions)
{
    hud->MissionInit({{m3::MissionType::OrderN, m3::MissionKind::Red, 5}});
    eng::Object& piece = engine.GetScene().Create("piece");
    int arrived = 0;
    hud->GetMissionItemAnim(piece, 0, m3::MissionKind::Red, 0, true, [&] { ++arrived; });
    hud->GetMissionItemAnim(piece, 0, m3::MissionKind::Red, 1, false, [&] { ++arrived; });
    Frames(10);
    hud->UI_Init(); // the stage restarts
    EXPECT_EQ(hud->FlightsInFlight(), 0);
    // Far longer than either flight needs, so one that was merely hidden by the restart would
    // still land and be counted.
    Frames(200);
    EXPECT_EQ(arrived, 0);
    // A goal of the new stage still gets its own flight.
    hud->GetMissionItemAnim(piece, 0, m3::MissionKind::Red, 0, false, [&] { ++arrived; });
    Frames(40);
    EXPECT_EQ(arrived, 1);
}

TEST_F(HudTest, ScorePopupsAndBannersReturnThemselves)
{
    hud->ScoreText(60, {0.0f, 0.0f, 0.0f}, m3::ColorType::RED);
    hud->ScoreText(60, {1.0f, 0.0f, 0.0f}, static_cast<m3::ColorType>(9)); // outside 1..6: the default colours
    hud->SetShuffling();
    // Score popups and the shuffle banner are counted together.
    EXPECT_EQ(hud->ActivePopups(), 3);
    Frames(60 * 3);
    EXPECT_EQ(hud->ActivePopups(), 0);
}

} // namespace
