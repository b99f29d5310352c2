// When a food piece may appear: only while a food goal still needs one, on the food lines, with room on the board,
// after the interval and within the per-move count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "pieces/Item.h"
#include "pieces/ItemKind.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ItemType;
using m3::MissionInfo;
using m3::MissionKind;
using m3::MissionType;

// A food stage whose gates are all open for one food piece in the top-left cell.
m3::Stage OpenFoodStage(const char* map = ".\nR\n")
{
    m3::Stage stage = test::StageFromMap(map);
    stage.isFoodMission = true;
    stage.missionInfo = {{MissionType::Food, MissionKind::StrawberryCake, 2}};
    stage.foodSpawnLine.fill(true);
    stage.foodSpawnLineY.fill(true);
    stage.food_MaxExist = 1;
    stage.food_Interval = 0;
    stage.food_SpawnCnt = 1;
    return stage;
}

// Lays the stage and sets up its goals, as the stage start does.
bool Load(test::PlayHarness& h, const m3::Stage& stage)
{
    if (!h.LoadStage(stage)) return false;
    h.Play().missions->MissionSetting(h.Match().m_CSD);
    return true;
}

// The food pieces the food goals still have to spawn.
int Budget(test::PlayHarness& h)
{
    int left = 0;
    for (const MissionInfo& m : h.Play().missions->List_MsInfo_Food)
        left += m.count;
    return left;
}

TEST(FoodSpawn, EachGateStopsTheSpawnOnItsOwn)
{
    struct Case
    {
        const char* name;
        std::function<void(m3::Stage&)> change;
        bool istop; // a top spawn (else a creator's)
        bool spawns;
        const char* map = ".\nR\n";
    };
    const std::vector<Case> cases = {
        {"every gate open", nullptr, true, true},
        {"every gate open, below a creator", nullptr, false, true},
        {"a stage without the food family", [](m3::Stage& s) { s.isFoodMission = false; }, true, false},
        {"a food stage without a food goal",
         [](m3::Stage& s) {
             s.missionInfo = {{MissionType::OrderN, MissionKind::Red, 5}};
         },
         true, false},
        {"a top spawn off the food columns", [](m3::Stage& s) { s.foodSpawnLine[0] = false; }, true, false},
        {"a creator ignores the food columns", [](m3::Stage& s) { s.foodSpawnLine[0] = false; }, false, true},
        {"a top spawn off the food rows of a gravity stage", [](m3::Stage& s) { s.foodSpawnLineY[0] = false; }, true,
         false},
        {"a creator ignores the food rows", [](m3::Stage& s) { s.foodSpawnLineY[0] = false; }, false, true},
        {"the food rows count only with gravity",
         [](m3::Stage& s)
         {
             s.foodSpawnLineY[0] = false;
             s.isUseGravity = false;
         },
         true, true},
        // One food piece is already on the board (laid out, so it also counts as this move's spawn: the per-move
        // count is opened wide to test the room alone).
        {"the board holds as many food pieces as it may", [](m3::Stage& s) { s.food_SpawnCnt = 5; }, true, false,
         ".\nMisson_Food1:-\n"},
        {"room for one more", [](m3::Stage& s) { s.food_SpawnCnt = 5, s.food_MaxExist = 2; }, true, true,
         ".\nMisson_Food1:-\n"},
        {"no food may exist at all", [](m3::Stage& s) { s.food_MaxExist = 0; }, false, false},
        {"fewer moves have passed than the interval", [](m3::Stage& s) { s.food_Interval = 1; }, false, false},
        {"this move's spawns are used up", [](m3::Stage& s) { s.food_SpawnCnt = 0; }, false, false},
        {"every food goal is met", [](m3::Stage& s) { s.missionInfo[0].count = 0; }, false, false},
        {"only one goal is met",
         [](m3::Stage& s)
         {
             s.missionInfo[0].count = 0;
             s.missionInfo.push_back({MissionType::Food, MissionKind::Hamburger, 1});
         },
         false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        m3::Stage stage = OpenFoodStage(c.map);
        if (c.change) c.change(stage);
        ASSERT_TRUE(Load(h, stage));
        m3::MissionManager& missions = *h.Play().missions;
        const int before = Budget(h);
        m3::Board* cell = h.Cell(0, 0);
        ASSERT_EQ(cell->GetItem(), nullptr);
        EXPECT_EQ(missions.CreatFoodItem(cell, c.istop), c.spawns);
        if (c.spawns)
        {
            ASSERT_NE(cell->GetItem(), nullptr);
            EXPECT_TRUE(m3::IsFoodType(cell->GetItem()->m_ItemType));
            EXPECT_EQ(cell->GetItem()->m_Color, m3::ColorType::None);
            EXPECT_EQ(Budget(h), before - 1); // the spawn is taken from the goal's budget
        }
        else
        {
            EXPECT_EQ(cell->GetItem(), nullptr);
            EXPECT_EQ(Budget(h), before);
        }
    }
}

TEST(FoodSpawn, TheFoodPieceIsTheKindOfAGoalStillOpen)
{
    const std::vector<std::pair<MissionKind, ItemType>> kinds = {
        {MissionKind::StrawberryCake, ItemType::Misson_Food1}, {MissionKind::ChocolatePiece, ItemType::Misson_Food2},
        {MissionKind::MintCake, ItemType::Misson_Food3},       {MissionKind::Parfait, ItemType::Misson_Food4},
        {MissionKind::WhiteCake, ItemType::Misson_Food5},      {MissionKind::Hamburger, ItemType::Misson_Food6},
    };
    for (const auto& [kind, type] : kinds)
    {
        SCOPED_TRACE(m3::ItemTypeName(type));
        for (std::uint32_t seed : {1u, 2u, 3u})
        {
            test::PlayHarness h({.seed = seed});
            m3::Stage stage = OpenFoodStage();
            // A met goal of another kind stands first: it is never drawn.
            const MissionKind other = kind == MissionKind::Hamburger ? MissionKind::MintCake : MissionKind::Hamburger;
            stage.missionInfo = {{MissionType::Food, other, 0}, {MissionType::Food, kind, 4}};
            ASSERT_TRUE(Load(h, stage));
            m3::MissionManager& missions = *h.Play().missions;
            ASSERT_TRUE(missions.CreatFoodItem(h.Cell(0, 0), true));
            EXPECT_EQ(h.ItemAt(0, 0)->m_ItemType, type);
            EXPECT_EQ(missions.List_MsInfo_Food[1].count, 3);
            EXPECT_EQ(missions.List_MsInfo_Food[0].count, 0);
        }
    }
}

// Over several spent moves: a wave of at most food_SpawnCnt pieces, then the interval counts again from the move
// after it, and it does not count while the board is full of food.
TEST(FoodSpawn, SpentMovesPaceTheWaves)
{
    test::PlayHarness h;
    m3::Stage stage = OpenFoodStage(". . .\nR G B\n");
    stage.missionInfo[0].count = 9;
    stage.food_Interval = 2;
    stage.food_SpawnCnt = 1;
    stage.food_MaxExist = 2;
    ASSERT_TRUE(Load(h, stage));
    const auto spawn = [&](int x) { return h.Play().missions->CreatFoodItem(h.Cell(x, 0), true); };
    const auto move = [&] { h.Play().missions->MissionInterval(); };

    EXPECT_FALSE(spawn(0)) << "no move spent yet";
    move();
    EXPECT_FALSE(spawn(0)) << "one move of two";
    move();
    EXPECT_TRUE(spawn(0));
    EXPECT_FALSE(spawn(1)) << "one piece per wave";
    move(); // the move after the wave starts the interval again, at 1
    EXPECT_FALSE(spawn(1));
    move();
    EXPECT_TRUE(spawn(1));
    move(); // the board now holds the most food it may: the interval does not count
    move();
    move();
    h.Cell(0, 0)->ItemDestroy(); // a food piece leaves
    EXPECT_FALSE(spawn(2)) << "the moves spent while the board was full did not count";
    move();
    EXPECT_FALSE(spawn(2));
    move();
    EXPECT_TRUE(spawn(2));
}

// In play: the refill asks for food first, and food pieces stop once the goal has spawned all it needs.
TEST(FoodSpawn, TheRefillSpawnsNoMoreFoodThanTheGoalNeeds)
{
    test::PlayHarness h;
    m3::Stage stage = OpenFoodStage(". . .\nR G B\n");
    stage.missionInfo[0].count = 2;
    stage.food_SpawnCnt = 5;
    stage.food_MaxExist = 5;
    ASSERT_TRUE(Load(h, stage));
    for (int x = 0; x < 3; ++x)
        ASSERT_TRUE(h.Cell(x, 0)->TopSpawnItem());
    EXPECT_EQ(h.ItemAt(0, 0)->m_ItemType, ItemType::Misson_Food1);
    EXPECT_EQ(h.ItemAt(1, 0)->m_ItemType, ItemType::Misson_Food1);
    EXPECT_EQ(h.ItemAt(2, 0)->m_ItemType, ItemType::Normal);
    EXPECT_EQ(Budget(h), 0);
}

// In play every spent move counts towards the interval: with an interval of two, the first move's refill brings no
// food, the second's brings one (one per wave), the third starts counting again and the fourth brings the next.
TEST(FoodSpawn, InPlayTheSpentMovesCountTowardsTheInterval)
{
    std::string map;
    for (int y = 0; y < 9; ++y)
        map += "* * * * * * * * *\n";
    m3::Stage stage = OpenFoodStage(map.c_str());
    stage.missionInfo[0].count = 9;
    stage.food_Interval = 2;
    stage.food_SpawnCnt = 1;
    stage.food_MaxExist = 5;
    stage.limit_Move = 50;
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(stage));
    const auto foodOnBoard = [&]
    {
        int n = 0;
        for (m3::Board* b : h.Match().m_ListBoard)
            n += b->GetItem() && m3::IsFoodType(b->GetItem()->m_ItemType) ? 1 : 0;
        return n;
    };
    for (const int want : {0, 1, 1, 2})
    {
        ASSERT_TRUE(h.Match().PlayHintMove());
        ASSERT_TRUE(h.RunUntil([&] { return h.InWait(); }, 1200));
        EXPECT_EQ(foodOnBoard(), want) << "after move " << 50 - h.Match().m_CSD.limit_Move << "\n" << h.DumpBoard();
    }
}

} // namespace
