// The gift box over a real headless play, on its shipped layout: which attempts have one, when it comes, its
// flight, and what a tap hands to the gift window. Its numbers are scripted; the play keeps its own seeded ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/MatchManager.h"
#include "core/FreeBoxDraw.h"
#include "core/PrefsFixture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"
#include "support/PlayHarness.h"
#include "ui/hud/QuietHudServices.h"
#include "ui/hud/RewardBox.h"

namespace
{

using m3::FreeBox;
using m3::FreeBoxPrize;
using m3::StepType;

constexpr const char* kMap = "R G B Y R G\n"
                             "G B Y R G B\n"
                             "B Y R G B Y\n"
                             "Y R G B Y R\n"
                             "R G B Y R G\n"
                             "G B Y R G B\n";

class BoxServices final : public test::QuietHudServices
{
public:
    [[nodiscard]] std::vector<FreeBox>* FreeBoxRows() override { return &rows; }
    void OpenRewardBox(int coins, const FreeBoxPrize& prize) override { opened.emplace_back(coins, prize); }

    std::vector<FreeBox> rows{{1, 0, "coin", 20, 10, 0, 10, 0}};
    std::vector<std::pair<int, FreeBoxPrize>> opened;
};

class RewardBoxFlight : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eng::RegisterUiComponents(m_loader);
        const eng::UiLayouts layouts(m_resources, m_loader);
        auto made = layouts.Instantiate(h.Scene(), "ui/RewardBox", nullptr);
        ASSERT_TRUE(made) << made.Error().message;
        box = &made.Value()->Add<m3::RewardBox>();
        box->SetRandom(&draws);
        box->Build(*made.Value());
        ASSERT_NE(box->m_ShaftObj, nullptr);
        ASSERT_NE(box->m_RewardBoxObj, nullptr);
        box->services = &services;
        box->match = &h.Match();
        h.Match().RewardBox = box;
    }
    // Starts stage `stage` through the turn machine with the box's chance draw r and its delay draw.
    void Start(int stage, int r, int delay)
    {
        draws.PushInt(r);
        draws.PushInt(delay);
        h.Match().m_StageIndex = stage;
        ASSERT_TRUE(h.StartMap(kMap));
    }
    void Seconds(float s) { h.Step(static_cast<int>(s * 60.0f + 0.5f)); }
    [[nodiscard]] eng::Vec3 Carrier() const { return box->m_ShaftObj->LocalPosition(); }
    [[nodiscard]] int Validations()
    {
        const auto& calls = h.Services().calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), "AdLocation(23,RewardBox_Validate)"));
    }

    test::PlayHarness h;
    eng::TemplateLoader m_loader;
    const eng::Resources m_resources{{{}, {}, M3_SOURCE_DIR "/assets"}};
    eng::ScriptedRandom draws;
    BoxServices services;
    m3::RewardBox* box = nullptr;
};

TEST_F(RewardBoxFlight, OnlyStagesAbove22HaveItAndThenBySevenInAHundred)
{
    const struct
    {
        const char* name;
        int stage, r, delayDraw;
        bool withMatch;
        bool armed;
        int delay;
    } cases[] = {
        {"stage 22 never, whatever the draw", 22, 0, 40, true, false, 40},
        {"stage 23 with a draw under 7", 23, 6, 40, true, true, 40},
        {"stage 23 with a draw of 7", 23, 7, 40, true, false, 40},
        {"the last stage", 300, 0, 500, true, true, 119},
        {"the delay's least", 150, 3, 0, true, true, 30},
        {"no match manager", 23, 0, 40, false, false, 40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        box->m_ShaftObj->SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (c.withMatch)
            Start(c.stage, c.r, c.delayDraw);
        else
        {
            box->match = nullptr;
            draws.PushInt(c.r);
            draws.PushInt(c.delayDraw);
            box->ReStart();
        }
        EXPECT_EQ(box->Armed(), c.armed);
        EXPECT_EQ(box->m_StartDelayTiem, c.delay);
        EXPECT_FALSE(box->BoxShown());
        EXPECT_FLOAT_EQ(Carrier().x, m3::RewardBox::kStartX);
        box->match = &h.Match();
    }
}

TEST_F(RewardBoxFlight, WaitsOutItsDelayAndAQuietBoardThenFliesItsThreeLegsOnce)
{
    Start(23, 0, 30);
    ASSERT_TRUE(box->Armed());

    // A lesson on the board stops the clock.
    const float waited = box->m_Time; // the opening fill's few frames
    h.Ui().tutorial = true;
    Seconds(40.0f);
    EXPECT_FLOAT_EQ(box->m_Time, waited);
    h.Ui().tutorial = false;

    // Past the delay the box still waits for the turn machine to wait for the player.
    h.Match().m_StepType = StepType::Mission;
    Seconds(31.0f);
    EXPECT_GT(box->m_Time, 30.0f);
    EXPECT_FALSE(box->isPaly);
    EXPECT_FALSE(box->BoxShown());
    EXPECT_EQ(Validations(), 0);

    h.Match().m_StepType = StepType::Wait;
    draws.PushInt(0);      // the prize row
    draws.PushFloat(0.0f); // y1 = -100
    draws.PushFloat(1.0f); // y2 = +100
    h.Step(1);
    EXPECT_TRUE(box->isPaly);
    EXPECT_TRUE(box->BoxShown());
    EXPECT_FLOAT_EQ(box->m_Time, 0.0f);
    EXPECT_EQ(box->m_StartDelayTiem, 33);
    EXPECT_EQ(Validations(), 1);
    EXPECT_EQ(box->m_CurrentReward.index, 1);
    EXPECT_GT(Carrier().x, 600.0f);
    EXPECT_NEAR(Carrier().y, -100.0f, 2.0f);

    // In over 7 s, a 7 s hover at the middle, out over 7 s.
    Seconds(7.0f);
    EXPECT_NEAR(Carrier().x, 0.0f, 1.0f);
    EXPECT_NEAR(Carrier().y, 0.0f, 1.0f);
    Seconds(6.9f);
    EXPECT_NEAR(Carrier().x, 0.0f, 1.0f);
    EXPECT_TRUE(box->BoxShown());
    Seconds(3.5f);
    EXPECT_LT(Carrier().x, -50.0f);
    EXPECT_TRUE(box->BoxShown());
    Seconds(3.7f);
    EXPECT_FALSE(box->isPaly);
    EXPECT_FALSE(box->BoxShown());
    EXPECT_FLOAT_EQ(Carrier().x, m3::RewardBox::kEndX);
    EXPECT_FLOAT_EQ(Carrier().y, 100.0f);

    // Untapped, it still was this attempt's box: no second one comes.
    Seconds(200.0f);
    EXPECT_FALSE(box->Armed());
    EXPECT_FALSE(box->BoxShown());
    EXPECT_EQ(Validations(), 1);
    EXPECT_TRUE(services.opened.empty());
}

TEST_F(RewardBoxFlight, ATapOpensTheGiftWindowWithOneToFiveCoinsAndTheRowsPrize)
{
    constexpr int kBoosterNone = FreeBoxPrize::kPrizeNone;
    const struct
    {
        const char* name;
        FreeBox row;
        int coinDraw;
        int coins, type, count;
    } cases[] = {
        {"a coin row", {1, 0, "coin", 40, 10, 0, 10, 0}, 1, 1, FreeBoxPrize::kPrizeCoins, 40},
        {"booster 3 of two", {2, 1, "item3", 2, 10, 0, 10, 0}, 5, 5, 2, 2},
        {"digits anywhere in the kind", {3, 1, "i1tem", 1, 10, 0, 10, 0}, 3, 3, 0, 1},
        {"no digits", {4, 1, "item", 1, 10, 0, 10, 0}, 9, 5, kBoosterNone, 0},
        {"booster 0", {5, 1, "item0", 1, 10, 0, 10, 0}, 2, 2, kBoosterNone, 0},
        {"booster 4", {6, 1, "item4", 1, 10, 0, 10, 0}, 2, 2, kBoosterNone, 0},
        {"an unknown type", {7, 2, "item1", 1, 10, 0, 10, 0}, 2, 2, kBoosterNone, 0},
    };
    Start(23, 0, 30);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        services.rows = {c.row};
        services.opened.clear();
        draws.PushInt(0); // this attempt has the box
        draws.PushInt(30);
        box->ReStart();
        draws.PushInt(0); // the prize row, then the two heights
        Seconds(31.0f);
        ASSERT_TRUE(box->BoxShown());

        draws.PushInt(c.coinDraw);
        m3::test::LogCapture log;
        box->m_RewardBoxObj->Get<eng::Button>()->Click();
        ASSERT_EQ(services.opened.size(), 1u);
        EXPECT_EQ(services.opened[0].first, c.coins);
        EXPECT_EQ(services.opened[0].second.type, c.type);
        EXPECT_EQ(services.opened[0].second.count, c.count);
        // A bad row says so in the log; the player sees an empty third slot, never a prize not given.
        EXPECT_EQ(!log.lines.empty(), c.type == kBoosterNone);

        // The box is gone at once; the flight runs on out of sight and ends at its time.
        EXPECT_FALSE(box->BoxShown());
        EXPECT_TRUE(box->isPaly);
        box->OnRewardBoxClick();
        EXPECT_EQ(services.opened.size(), 1u);
        Seconds(21.0f);
        EXPECT_FALSE(box->isPaly);
        EXPECT_FALSE(box->Armed());
    }
}

TEST_F(RewardBoxFlight, TheBoxMakesWayWhenTheStageIsWonOrLost)
{
    Start(23, 0, 30);
    for (const m3::MatchState end : {m3::MatchState::BonusTime, m3::MatchState::GameClear, m3::MatchState::GameFail})
    {
        SCOPED_TRACE(static_cast<int>(end));
        draws.PushInt(0);
        draws.PushInt(30);
        box->ReStart();
        Seconds(31.0f);
        ASSERT_TRUE(box->BoxShown());
        // A shuffle is part of the play: the box stays.
        h.Match().m_MatchState = m3::MatchState::Shuffling;
        h.Step(1);
        EXPECT_TRUE(box->BoxShown());
        h.Match().m_MatchState = end;
        h.Step(1);
        h.Match().m_MatchState = m3::MatchState::Playing;
        EXPECT_FALSE(box->BoxShown());
        box->m_RewardBoxObj->Get<eng::Button>()->Click();
        EXPECT_TRUE(services.opened.empty());
        Seconds(30.0f);
        EXPECT_FALSE(box->BoxShown());
    }
}

// The box draws from a source of its own: an attempt with a box flying and tapped plays exactly as one without.
TEST(RewardBoxPlay, AFlightAndATapLeaveThePlaysNumbersAsTheyWere)
{
    const auto run = [](bool withBox)
    {
        test::PlayHarness h{{.seed = 5}};
        eng::TemplateLoader loader;
        eng::RegisterUiComponents(loader);
        const eng::Resources resources{{{}, {}, M3_SOURCE_DIR "/assets"}};
        const eng::UiLayouts layouts(resources, loader);
        BoxServices services;
        m3::RewardBox* box = nullptr;
        if (withBox)
        {
            auto made = layouts.Instantiate(h.Scene(), "ui/RewardBox", nullptr);
            EXPECT_TRUE(made);
            box = &made.Value()->Add<m3::RewardBox>();
            box->SeedRandom(3); // its own source, as in the game
            box->Build(*made.Value());
            box->Percentage = 100; // every attempt has one
            box->m_StartDelayTiemMin = 1;
            box->m_StartDelayTiemMax = 2;
            box->services = &services;
            box->match = &h.Match();
            h.Match().RewardBox = box;
        }
        h.Match().m_StageIndex = 40;
        EXPECT_TRUE(h.StartStage(test::StageFromMap("* * * * * *\n"
                                                    "* * * * * *\n"
                                                    "* * * * * *\n"
                                                    "* * * * * *\n"
                                                    "* * * * * *\n"
                                                    "* * * * * *\n")));
        h.Step(150);
        if (box)
        {
            EXPECT_TRUE(box->BoxShown());
            box->OnRewardBoxClick();
            EXPECT_EQ(services.opened.size(), 1u);
        }
        h.Step(60);
        return h.DumpBoard() + " next draw " + std::to_string(h.Options().random->Range(0, 1 << 30));
    };
    EXPECT_EQ(run(true), run(false));
}

} // namespace
