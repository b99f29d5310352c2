#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "effects/EffectManager.h"
#include "effects/ParticleManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/SpriteRenderer.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::MissionInfo;
using m3::MissionKind;
using m3::MissionType;

// GoogleTest builds a new fixture for each test, so goal counts, recorded sounds and move warnings
// start afresh and the tests may run in any order.
class Missions : public ::testing::Test
{
protected:
    test::PlayHarness h;
    m3::MissionManager& M() { return *h.Play().missions; }
};

TEST_F(Missions, ObstacleGoalsCountWhatTheBoardHolds)
{
    // Stele group 9 covers four cells but has one record with a third number, and group 11 covers
    // a single cell: five cells, two origins.
    m3::Stage stage = test::StageFromMap(".{Bread_Block:0:2} .{Bread_Block:0:2} .{Cracker:0:3} .{Cracker:0:1}\n"
                                         ".{Stele:9:4} .{Stele:9} .{Stele:11:1} .\n"
                                         ".{Stele:9} .{Stele:9} . .\n");
    stage.isOrderNMission = true;
    // The counts 3 and 9 differ on purpose from what the board gives (bread 2 + 2 = 4, two cracker
    // records), so a count merely copied from the stage would fail. No stele goal is listed, yet
    // four goals are expected from these three.
    stage.missionInfo = {{MissionType::OrderN, MissionKind::Bread, 3},
                         {MissionType::OrderN, MissionKind::Cracker, 9},
                         {MissionType::OrderN, MissionKind::Red, 10}};
    ASSERT_TRUE(h.LoadStage(stage));
    M().MissionSetting(h.Match().m_CSD);
    const auto& goals = M().List_MsInfo_PC;
    ASSERT_EQ(goals.size(), 4u);
    // An implicit stele goal in front, counting the two origins, not the five covered cells.
    EXPECT_EQ(goals[0], (MissionInfo{MissionType::Stele, MissionKind::Stele, 2}));
    EXPECT_EQ(goals[1].count, 4);  // bread: the hit points of both blocks, whatever the file said
    EXPECT_EQ(goals[2].count, 2);  // crackers: the records, whatever their defence
    EXPECT_EQ(goals[3].count, 10); // a colour keeps the file's count
}

TEST_F(Missions, ATargetCountsOnceForItsGoalAndNeverForAGoalTheStageLacks)
{
    m3::Stage stage = test::StageFromMap("R\n");
    stage.missionInfo = {{MissionType::OrderN, MissionKind::Red, 2}, {MissionType::OrderN, MissionKind::Blue, 1}};
    ASSERT_TRUE(h.LoadStage(stage));
    M().MissionSetting(h.Match().m_CSD);
    eng::Object& target = h.ItemAt(0, 0)->GetObject();
    M().MissionApply(target, MissionType::OrderN, MissionKind::Green); // no such goal
    M().MissionApply(target, MissionType::OrderS, MissionKind::Red);   // a family the stage does not use
    EXPECT_EQ(M().GetMissionLeftCnt(MissionType::OrderN, MissionKind::Red), 2);
    // Red goes 2, 1, 0 and then stays at 0. The third call guards against a count below zero,
    // which would upset the clear check.
    M().MissionApply(target, MissionType::OrderN, MissionKind::Red);
    M().MissionApply(target, MissionType::OrderN, MissionKind::Red);
    M().MissionApply(target, MissionType::OrderN, MissionKind::Red); // the goal is met: it stays at 0
    EXPECT_EQ(M().GetMissionLeftCnt(MissionType::OrderN, MissionKind::Red), 0);
    // Red is met but Blue still needs 1, so one finished goal must not clear the stage.
    EXPECT_FALSE(M().CheckMissionClear());
    M().MissionApply(target, MissionType::OrderN, MissionKind::Blue);
    EXPECT_TRUE(M().CheckMissionClear());
    // The display copy follows as the icons land (at once without a screen that flies them).
    EXPECT_EQ(M().List_MsInfo_UI[0].count, 0);
    // The last update is for slot 1, the Blue goal, now at 0. Slots follow the order of the
    // stage's list.
    EXPECT_EQ(h.Ui().goalUpdates.back(), (std::pair<int, int>{1, 0}));
}

TEST_F(Missions, TheFlyingIconsOfOneSlotCycleThroughSixSequences)
{
    m3::Stage stage = test::StageFromMap("R\n");
    // A goal of 20 stays open through all seven calls, so none of them is dropped because the goal
    // is already met.
    stage.missionInfo = {{MissionType::OrderN, MissionKind::Red, 20}};
    ASSERT_TRUE(h.LoadStage(stage));
    M().MissionSetting(h.Match().m_CSD);
    for (int i = 0; i < 6; ++i)
        M().MissionApply(h.ItemAt(0, 0)->GetObject(), MissionType::OrderN, MissionKind::Red);
    // The slot's counter runs 0 to 5 and wraps, so six icons bring it back to where it began. The
    // next one moves it to 1, which tells a wrap from a counter that never moved.
    EXPECT_EQ(M().oder_speed[0], 0); // the seventh icon starts again at 0
    M().MissionApply(h.ItemAt(0, 0)->GetObject(), MissionType::OrderN, MissionKind::Red);
    EXPECT_EQ(M().oder_speed[0], 1);
}

TEST_F(Missions, MovesCountDownWithOneWarningAtFiveAndStopAtZero)
{
    m3::Stage stage = test::StageFromMap("R\n");
    stage.limit_Move = 7;
    ASSERT_TRUE(h.LoadStage(stage));
    M().MissionSetting(h.Match().m_CSD);
    for (int i = 0; i < 9; ++i)
    {
        M().MoveLimitApply();
        // The warning comes with the move that leaves five, not before, and only then.
        EXPECT_EQ(h.Ui().moveWarnings, h.Match().m_CSD.limit_Move <= 5 ? 1 : 0)
            << "moves left " << h.Match().m_CSD.limit_Move;
    }
    EXPECT_EQ(h.Match().m_CSD.limit_Move, 0);
    EXPECT_EQ(h.Ui().moveWarnings, 1);
    EXPECT_TRUE(M().CheckMissionFail());
    EXPECT_EQ(M().m_FailType, m3::FailType::Limit_Move);
}

TEST_F(Missions, PrePlacedFoodLowersTheSpawnBudget)
{
    // Two food pieces already lie on the board, so of the goal of 5 only 5 - 2 = 3 are left to
    // spawn.
    m3::Stage stage = test::StageFromMap("Misson_Food1:- Misson_Food1:- .\n");
    stage.isFoodMission = true;
    stage.missionInfo = {{MissionType::Food, MissionKind::StrawberryCake, 5}};
    ASSERT_TRUE(h.LoadStage(stage));
    M().MissionSetting(h.Match().m_CSD);
    ASSERT_EQ(M().List_MsInfo_Food.size(), 1u);
    EXPECT_EQ(M().List_MsInfo_Food[0].count, 3);
}

// A spent time bomb goes up in smoke and a big burst at its cell 0.3 s in, the board shakes and the bang sounds;
// the turn goes on a second later. Without a spent bomb the turn goes on at once.
TEST_F(Missions, ASpentTimeBombExplodesWithSmokeABurstAndAShakeBeforeTheTurnGoesOn)
{
    eng::Scene& scene = h.Scene();
    eng::SeededRandom random{3};
    m3::EffectManager& fx = scene.Create("EffectManager").Add<m3::EffectManager>();
    fx.SetGameField(h.Play().gameField);
    // Stand-alone templates for the two effects. They are inactive and sit outside the game field,
    // so the search through the field's children below finds only what the effect manager puts
    // there.
    for (m3::EffectTemplate which : {m3::EffectTemplate::PF_SmokeEffect, m3::EffectTemplate::PF_BigBrustEffect})
    {
        eng::Object& t = scene.Create(std::string(m3::EffectTemplateName(which)));
        t.SetActive(false);
        eng::ParticleSystemDesc d;
        d.duration = 2.0f;
        d.startLifetime = {0.5f, 0.5f};
        d.bursts = {{0.0f, 2}};
        d.maxParticles = 4;
        // The child's name must equal the path given to the ParticleManager below, which names its
        // emitters by path.
        scene.Create("Puff", &t).Add<eng::ParticleEmitter>(std::move(d), random);
        m3::ParticleManager pm;
        pm.m_ListParticlePaths = {"Puff"};
        t.Add<m3::ParticleManager>(pm);
        fx.SetTemplate(which, &t);
    }
    ASSERT_TRUE(h.StartMap("R G B\nG B R\nB R G\n"));

    int done = -1;
    // No frame is stepped before the check, so the callback has to run inside the call itself.
    M().MissionFailAnimation([&] { done = 0; });
    EXPECT_EQ(done, 0) << "no spent bomb: at once";

    m3::Item* bomb = h.ItemAt(1, 1);
    // The flag and the piece are set by hand, so an ordinary blue piece in the middle stands for
    // the spent bomb. Its cell is where the effects must appear.
    M().IsTimeBombOver = true;
    M().TimeBombOver = bomb;
    done = -1;
    M().MissionFailAnimation([&] { done = 1; });
    std::set<std::string> effects;
    int effectFrame = -1, soundFrame = -1, doneFrame = -1;
    bool shook = false;
    for (int frame = 0; frame < 120 && doneFrame < 0; ++frame)
    {
        h.Step();
        // An effect counts when its name is first seen, so effectFrame ends as the frame of the
        // later of the two. Comparing it with soundFrame thus also catches an effect that comes
        // late.
        for (const eng::Object* o : h.Play().gameField->Children())
            if (o->ActiveSelf() && o->Get<m3::ParticleManager>() && effects.insert(o->Name()).second)
            {
                effectFrame = frame;
                EXPECT_NEAR(o->WorldPosition().x, bomb->GetObject().WorldPosition().x, 0.01f);
                EXPECT_NEAR(o->WorldPosition().y, bomb->GetObject().WorldPosition().y, 0.01f);
            }
        if (soundFrame < 0 && h.Sound().Count("timebomb_explode") == 1) soundFrame = frame;
        // The shake is read from the local x of a corner piece's sprite, not from the bomb, to
        // show that other pieces move too.
        if (const m3::Item* other = h.ItemAt(0, 0); other && other->m_SpriteRender)
            shook = shook || std::abs(other->m_SpriteRender->GetObject().LocalPosition().x) > 0.01f;
        if (done == 1) doneFrame = frame;
    }
    EXPECT_EQ(effects, (std::set<std::string>{"PF_SmokeEffect", "PF_BigBrustEffect"}));
    // At 60 frames a second 0.3 s is 18 frames, and one more second makes 78. The tolerance of 1
    // allows for frames counted from 0 and for rounding.
    EXPECT_NEAR(effectFrame, 18, 1) << "0.3 s in";
    EXPECT_EQ(soundFrame, effectFrame);
    EXPECT_TRUE(shook);
    EXPECT_NEAR(doneFrame, 78, 1) << "a second after the bang";
}

} // namespace
