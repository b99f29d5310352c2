/*
 * Checks the play screen's display by calling it directly, stepping a headless engine a counted
 * number of frames and reading back texts, colours, counters and sounds. The table tests call
 * static lookups and need no scene; the others share a fixture that builds the layout, the hooks
 * and the HUD afresh for each test. Durations are pinned by looking shortly before and shortly
 * after the moment something should end, at 60 frames a second, so a changed tween time fails
 * here. Pooled popups and flights are followed through the HUD's own counts.
 */
#include "ui/hud/UI_ThreeMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayouts.h"
#include "engine/ui/UiText.h"
#include "ui/hud/ComboText.h"
#include "ui/widgets/AtlasManager.h"
#include "ui/widgets/GoalItem.h"
#include "ui/widgets/MissionItem.h"
#include "ui/widgets/NumberText.h"
#include "ui/widgets/UIBlock.h"

namespace
{

// The shipped layout, built headless in a scene, with a text table that names each row and a sound recorder.
class HudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loader has to know the UI component types before a layout is instantiated, and the
        // hooks are filled before Build and StartUI so that whatever those two call finds them
        // set.
        eng::RegisterUiComponents(m_loader);
        const eng::UiLayouts layouts(m_resources, m_loader);
        auto made = layouts.Instantiate(engine.GetScene(), "ui/UI_ThreeMatch", nullptr);
        ASSERT_TRUE(made) << made.Error().message;
        root = made.Value();
        root->Get<eng::Canvas>()->SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 4.8f));
        hud = &engine.GetScene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
        hud->localize = [](int id) { return "t" + std::to_string(id); };
        hud->sound = [this](std::string_view clip) { sounds.emplace_back(clip); };
        hud->stageNumber = [] { return 3; };
        hud->Build(*root);
        hud->StartUI();
        // Lays the rectangles out once by hand, for tests that read positions before stepping a
        // frame.
        root->Get<eng::Canvas>()->Layout();
    }
    void Frames(int n)
    {
        // One step is a sixtieth of a second, so a 0.3 s tween takes about 18 of them.
        for (int i = 0; i < n; ++i)
            engine.Step();
    }

    eng::Engine engine;
    eng::TemplateLoader m_loader;
    const eng::Resources m_resources{{{}, {}, M3_SOURCE_DIR "/assets"}};
    // Both point at objects that live in the engine's scene; the fixture does not delete them, and
    // they are null until SetUp has run.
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
    // Praise starts at a combo of 4 and its index is the count less 4, capped at 5: 9 gives 5, and
    // 12, which would give 8, gives 5 too. Below 4 the index is -1 with no sound.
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
    // A number past the last kind must give an empty name, just as None does.
    EXPECT_EQ(m3::GoalItem::GetMissionSpriteName(static_cast<m3::MissionKind>(41)), "");
}

TEST(HudTable, EveryGoalKindAndSteleShapeHasAnIconThatShips)
{
    std::vector<std::string> names;
    // The kinds are walked by number, so one added after 40 stays unchecked until this bound is
    // raised.
    for (int k = 1; k <= 40; ++k)
        names.emplace_back(m3::GoalItem::GetMissionSpriteName(static_cast<m3::MissionKind>(k)));
    for (int shape = 1; shape <= 5; ++shape)
        names.push_back("panel_Stele_0" + std::to_string(shape));
    for (const std::string& name : names)
    {
        const std::string sprite = m3::AtlasManager::GetSprite(name);
        // An unmapped name stops the test here, since the paths below would be built from nothing.
        ASSERT_FALSE(sprite.empty()) << name;
        // Looked up as the game does: the board's sprites folder first, then the assets folder.
        const std::string assets = M3_SOURCE_DIR "/assets/";
        EXPECT_TRUE(std::filesystem::exists(assets + "sprites/" + sprite + ".svg") ||
                    std::filesystem::exists(assets + sprite + ".svg"))
            << name << " -> " << sprite;
    }
    // Each combination of two specials has an icon of its own.
    EXPECT_NE(m3::AtlasManager::GetSprite("Mission_LL"), m3::AtlasManager::GetSprite("Mission_L"));
    EXPECT_NE(m3::AtlasManager::GetSprite("Mission_BR"), m3::AtlasManager::GetSprite("Mission_B"));
}

TEST_F(HudTest, ComboShowsABannerPlaysItsSoundAndGoesBackToThePool)
{
    EXPECT_FALSE(hud->SetComboText(3));
    EXPECT_EQ(hud->ActivePopups(), 0);
    EXPECT_TRUE(hud->SetComboText(12));
    // One sound after two calls: the refused combo of 3 played nothing.
    EXPECT_EQ(sounds, std::vector<std::string>{"compose_follow me"});
    EXPECT_EQ(hud->ActivePopups(), 1);
    // 72 frames is 1.2 s, inside the banner's 1.3 s; ten more make 1.37 s, past its end.
    Frames(72); // held 1.0, faded 0.3
    EXPECT_EQ(hud->ActivePopups(), 1);
    Frames(10);
    EXPECT_EQ(hud->ActivePopups(), 0);
    hud->m_UseComboText = false;
    EXPECT_FALSE(hud->SetComboText(6));
}

TEST_F(HudTest, MovesPopThenShowTheCountWithTheWarningLookBelowSix)
{
    hud->MoveCountSetting(5);
    // Six frames is 0.1 s, still inside the pop; four more make 0.167 s.
    Frames(6);
    EXPECT_NE(hud->MovesText(), "5"); // the text changes when the pop ends, 0.15 after the call
    Frames(4);
    EXPECT_EQ(hud->MovesText(), "5");
    EXPECT_TRUE(hud->MovesWarningLook());
    EXPECT_EQ(hud->MovesColor().g, hud->m_movesWarningColor.g);

    // Six is the lowest count without the warning, and coming from 5 it also shows that the look
    // is taken off again.
    hud->MoveCountSetting(6);
    Frames(10);
    EXPECT_EQ(hud->MovesText(), "6");
    EXPECT_FALSE(hud->MovesWarningLook());
    EXPECT_EQ(hud->MovesColor().g, hud->m_movesColor.g);

    bool bonus = true;
    hud->inBonusTime = [&bonus] { return bonus; };
    hud->MoveCountSetting(2);
    Frames(10);
    EXPECT_EQ(hud->MovesText(), "2");
    EXPECT_FALSE(hud->MovesWarningLook()); // bonus time counts down without the warning

    // The reminder is delayed: nothing is heard on the call itself, and it has played once by 31
    // frames, a little over half a second.
    hud->MoveWarning();
    EXPECT_TRUE(sounds.empty());
    Frames(31);
    EXPECT_EQ(sounds, std::vector<std::string>{"5move_reminder"});
}

TEST_F(HudTest, ScoreCountsRetargetsAndLightsStarsAtTheirThresholds)
{
    // The third threshold is the full bar, so the first two stars stand at 1000 / 4000 = 0.25 and
    // 2000 / 4000 = 0.5.
    hud->starScores = {1000, 2000, 4000};
    hud->ScoreUIInit();
    EXPECT_FLOAT_EQ(hud->StarPercent(0), 0.25f);
    EXPECT_FLOAT_EQ(hud->StarPercent(1), 0.5f);
    EXPECT_EQ(hud->ScoreLabel(), "0");

    hud->ScoreUpdate(1000);
    Frames(9); // 0.15 of 0.3
    const float midway = hud->CurrentScore();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1000.0f);
    hud->ScoreUpdate(2500); // restarts from what is shown, again 0.3
    // 17 frames is 0.283 s after the second call but 0.433 s after the first, so a count still on
    // the first call's clock would be over. Two more frames reach 0.317 s.
    Frames(17);
    EXPECT_TRUE(hud->ScoreCounting());
    Frames(2);
    EXPECT_FALSE(hud->ScoreCounting());
    EXPECT_FLOAT_EQ(hud->CurrentScore(), 2500.0f);
    EXPECT_EQ(hud->ScoreLabel(), "2,500");
    EXPECT_TRUE(hud->StarShown(0));
    EXPECT_TRUE(hud->StarShown(1)); // exactly at the threshold counts
    EXPECT_FALSE(hud->StarShown(2));
    EXPECT_FLOAT_EQ(hud->ScoreFill(), 0.625f);

    hud->ScoreUpdate(9000);
    Frames(20);
    EXPECT_TRUE(hud->StarShown(2));
    EXPECT_FLOAT_EQ(hud->ScoreFill(), 1.0f); // beyond three stars the bar stays full

    // Zero takes effect on the call, with no frame stepped, so the last attempt's stars do not
    // linger.
    hud->ScoreUpdate(0); // a new attempt
    EXPECT_FALSE(hud->StarShown(0));
    EXPECT_FLOAT_EQ(hud->CurrentScore(), 0.0f);
}

TEST_F(HudTest, NoThreeStarScoreNeverDivides)
{
    // The third score is the bar's divisor. At 0 the fill stays 0 and the first star stays dark,
    // although 500 is above its threshold, while the label still counts.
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
    // A goal handed in at 0 is already met, so it shows the check in place of a number; one
    // brought to 0 by MissionUpdate gets the check too.
    EXPECT_TRUE(hud->GoalChecked(1));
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
    // After 35 steps progress is 35 x 0.025 + 630 x 0.01/60 = 0.98; the 36th brings it to 1.011.
    Frames(35);
    EXPECT_EQ(arrived, 0);
    Frames(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(hud->FlightsInFlight(), 0);
    Frames(10);
    EXPECT_EQ(arrived, 1);

    // The sixth icon of a cascade starts at 0.010 and takes longer.
    hud->GetMissionItemAnim(piece, 0, m3::MissionKind::Red, 5, false, [&] { ++arrived; });
    // From 0.010, progress is about 0.905 after 60 steps and passes 1 on the 65th, within the next
    // 30 frames.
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
    // Far longer than either flight would need, so an action that survived the restart would have
    // run by now.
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
    // Score popups and the shuffle banner share one count.
    EXPECT_EQ(hud->ActivePopups(), 3);
    Frames(60 * 3);
    EXPECT_EQ(hud->ActivePopups(), 0);
}

// The score numbers drawn on screen, with where they stand on the panel.
std::vector<std::pair<std::string, eng::Vec2>> ShownScores(eng::Object& root)
{
    std::vector<std::pair<std::string, eng::Vec2>> out;
    eng::Object* panel = root.FindChild("HUD/Panel");
    // Inactive objects are back in the pool, and an active popup with no text is one whose points
    // went into a neighbour's number. A missing panel gives an empty list.
    for (eng::Object* o : panel ? panel->Children() : std::vector<eng::Object*>{})
        if (const auto* n = o->ActiveSelf() ? o->Get<m3::NumberText>() : nullptr; n && !n->Text().empty())
        {
            const eng::Vec2 at = o->Get<eng::RectTransform>()->AnchoredPosition();
            // The number is drawn away from its rectangle by its offset, so both are needed to
            // tell where it stands.
            out.emplace_back(std::string(n->Text()), eng::Vec2{at.x + n->offset.x, at.y + n->offset.y});
        }
    return out;
}

// Five cells of a row burst at once: one number, their sum, over the middle cell, not "6060606060"; each burst
// still has its popup (the animations the play shares its tweens with stay as they were). A burst a
// moment later next to it starts a number of its own, raised so that the two do not run together; bursts far
// apart keep their own numbers.
TEST_F(HudTest, ScoresOfNeighbouringBurstsShowAsOneSum)
{
    // Five cells 0.72 apart, from -1.44 to 1.44, give 5 x 60 = 300 centred on 0.
    for (int x = -2; x <= 2; ++x)
        hud->ScoreText(60, {0.72f * static_cast<float>(x), 0.0f, 0.0f}, m3::ColorType::RED);
    Frames(1);
    EXPECT_EQ(hud->ActivePopups(), 5);
    auto shown = ShownScores(*root);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "300");
    const eng::Vec2 middle = hud->PanelPointOfWorld({0.0f, 0.0f});
    EXPECT_NEAR(shown[0].second.x, middle.x, 0.5f);
    EXPECT_NEAR(shown[0].second.y, middle.y, 0.5f);

    Frames(30); // past the time a number gathers its neighbours
    hud->ScoreText(60, {0.72f * 3.0f, 0.0f, 0.0f}, m3::ColorType::RED);
    hud->ScoreText(100, {0.0f, -3.0f, 0.0f}, m3::ColorType::BLUE); // far below: a number of its own
    shown = ShownScores(*root);
    // The old sum of 300 is still up beside the late 60 and the distant 100.
    ASSERT_EQ(shown.size(), 3u);
    const eng::Vec2 side = hud->PanelPointOfWorld({0.72f * 3.0f, 0.0f});
    const auto late = std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.first == "60"; });
    ASSERT_NE(late, shown.end());
    EXPECT_NEAR(late->second.x, side.x, 0.5f);
    EXPECT_GT(late->second.y, side.y + 5.0f) << "raised clear of the sum beside it";
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const auto& s) { return s.first == "100"; }), 1);
}

// Steps of a flight at 60 Hz from speed v until its progress passes 1, by the flight rule itself.
int StepsToArrive(float v)
{
    float d = 0.0f;
    int steps = 0;
    do
    {
        // Speed grows before it is added, and the end is tested after the step; another order
        // could shift the count by a frame. Starting from 0.025 this gives 36.
        v += 0.01f / 60.0f;
        d += v;
        ++steps;
    } while (d <= 1.0f);
    return steps;
}

TEST_F(HudTest, ASteleWobblesThenDropsAndFliesSlowerWithItsOwnPicture)
{
    hud->MissionInit({{m3::MissionType::Stele, m3::MissionKind::Stele, 2}});
    eng::Object& picture = engine.GetScene().Create("stele");
    int arrived = 0;
    hud->GetMissionItemAnim_Stele(picture, 0, m3::MissionKind::Stele, 1, true, 3, [&] { ++arrived; });
    ASSERT_EQ(hud->FlightsInFlight(), 1);
    const m3::MissionItem* icon = nullptr;
    // The call hands back no icon, so it is found as the active panel child that carries a
    // MissionItem.
    for (eng::Object* c : hud->Panel()->Children())
        if (c->ActiveSelf() && c->Get<m3::MissionItem>()) icon = c->Get<m3::MissionItem>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_image->sprite, "panels/stele_3");

    Frames(47); // the wobble: 0.8 s
    EXPECT_TRUE(sounds.empty());
    Frames(1);
    EXPECT_EQ(sounds, std::vector<std::string>{"object_down"});
    // It flies from the wobble's last step, at 0.02 - 0.003 x its sequence.
    const int flight = StepsToArrive(0.02f - 0.003f);
    // From 0.017 the flight takes 48 steps, and the first ran in the wobble's 48th frame. These 46
    // make 47, one short of arriving.
    Frames(flight - 2);
    EXPECT_EQ(arrived, 0);
    Frames(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(hud->FlightsInFlight(), 0);
}

TEST_F(HudTest, TheStageClearBannerHoldsThreeSecondsWithoutAnAnimationThenCallsBackOnce)
{
    EXPECT_FLOAT_EQ(hud->StageClearWait(), 3.0f);
    int done = 0;
    hud->StageClearEvent([&] { ++done; });
    eng::Object* banner = root->FindChild("HUD/StageClear");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    // Three seconds is 180 frames, so 178 falls just short and 181 just past.
    Frames(178);
    EXPECT_EQ(done, 0);
    Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(banner->ActiveSelf());
    Frames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(HudTest, AddedMovesPopAsPlusCountThenCallBack)
{
    int done = 0;
    hud->MovePlusAni(5, [&] { ++done; });
    eng::Object* plus = root->FindChild("HUD/TopBar/Moves/Plus");
    ASSERT_NE(plus, nullptr);
    EXPECT_TRUE(plus->ActiveSelf());
    EXPECT_EQ(plus->Get<eng::UiText>()->Text(), "+5");
    Frames(20); // 0.3 growing to 3 times its size
    EXPECT_GT(plus->LocalScale().x, 2.0f);
    // 46 frames is 0.767 s of the 0.8 s in all; 49 is 0.817 s.
    Frames(26);
    EXPECT_EQ(done, 0);
    Frames(3); // 0.3 + 0.2 + 0.3
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(plus->ActiveSelf());
}

TEST_F(HudTest, APraiseIndexOutsideItsListGoesStraightBackToThePool)
{
    ASSERT_TRUE(hud->SetComboText(4));
    EXPECT_EQ(hud->CombosShown(), 1);
    m3::ComboText* combo = nullptr;
    for (eng::Object* c : hud->Panel()->Children())
        if (c->ActiveSelf() && c->Get<m3::ComboText>()) combo = c->Get<m3::ComboText>();
    ASSERT_NE(combo, nullptr);
    // Praise indices run from 0 to 5, so 6 is the first past the end. The returned object is
    // pooled, not destroyed, so the pointer still serves for -1.
    combo->Play(6);
    EXPECT_EQ(hud->CombosShown(), 0);
    combo->Play(-1);
    EXPECT_EQ(hud->CombosShown(), 0);
}

TEST(HudBlock, TheBarsEdgesFollowTheUsedRows)
{
    // Field row 0 at y 1.0, one empty row on top and two at the bottom.
    const auto [top, bottom] = m3::UIBlock::Lines(1.0f, 1, 2);
    // Rows are 0.72 high, so row 0's upper edge is 1.36 and one empty row lowers the line to 0.64.
    // Nine rows below 1.36 is -5.12, and two empty rows raise that to -3.68.
    EXPECT_FLOAT_EQ(top, 1.0f + 0.36f - 0.72f);
    EXPECT_FLOAT_EQ(bottom, 1.0f + 0.36f - 6.48f + 1.44f);
}

TEST_F(HudTest, TheBoosterOverlayLeavesExactlyTheUsedRowsUncovered)
{
    // Both hooks must be set before the block is activated, as that is when they are read.
    hud->fieldY = [] { return 1.0f; };
    hud->emptyRows = [] { return std::pair<int, int>{1, 2}; };
    eng::Object* block = root->FindChild("HUD/Block");
    ASSERT_NE(block, nullptr);
    block->SetActive(true); // fits its bars as it shows
    const eng::Canvas& canvas = *root->Get<eng::Canvas>();
    auto edgeWorldY = [&](const char* path, bool lower)
    {
        const eng::Object& bar = *root->FindChild(path);
        // The rectangle's y is its lower edge. The top bar is measured there and the bottom bar at
        // its upper edge, the two sides that face the used rows.
        const eng::Rect r = bar.Get<eng::RectTransform>()->GetRect();
        return canvas.ScreenToWorld(canvas.LocalToScreen(bar, {0.0f, lower ? r.y : r.y + r.h})).y;
    };
    const auto [top, bottom] = m3::UIBlock::Lines(1.0f, 1, 2);
    EXPECT_NEAR(edgeWorldY("HUD/Block/Top", true), top, 0.01f);
    EXPECT_NEAR(edgeWorldY("HUD/Block/Bottom", false), bottom, 0.01f);
    // A restart also takes the overlay down.
    hud->UI_Init();
    EXPECT_FALSE(block->ActiveSelf());
}

} // namespace
