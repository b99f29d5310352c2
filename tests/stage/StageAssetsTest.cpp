#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "stage/DataManager.h"
#include "stage/StageCheck.h"

namespace m3
{
namespace
{

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(M3_SOURCE_DIR) / "assets";

// The stage numbers present as plain files under assets/Data/Stage.
std::set<int> StageNumbers()
{
    std::set<int> numbers;
    for (const auto& entry : fs::directory_iterator(kAssets / "Data" / "Stage"))
    {
        const std::string stem = entry.path().stem().string();
        if (entry.is_regular_file() && entry.path().extension() == ".json" && !stem.empty() &&
            std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
            numbers.insert(std::stoi(stem));
    }
    return numbers;
}

bool HasLayer(const Stage& stage, int cell, PanelType type)
{
    const auto& layers = stage.panels[static_cast<std::size_t>(cell)].listinfo;
    return std::any_of(layers.begin(), layers.end(), [type](const PanelData& p) { return p.paneltype == type; });
}

// The layer an obstacle goal counts; none for the other goals.
std::optional<PanelType> GoalLayer(MissionKind kind)
{
    switch (kind)
    {
    case MissionKind::LollyCage:
        return PanelType::Lolly_Cage;
    case MissionKind::IceCage:
        return PanelType::Ice_Cage;
    case MissionKind::Bread:
        return PanelType::Bread_Block;
    case MissionKind::Cracker:
        return PanelType::Cracker;
    case MissionKind::Bottle:
        return PanelType::Bottle_Cage;
    case MissionKind::S_Tree:
        return PanelType::S_Tree;
    case MissionKind::IceCream:
        return PanelType::IceCream_Block;
    case MissionKind::Stele:
        return PanelType::Stele;
    case MissionKind::Wafer:
        return PanelType::Wafer_floor;
    case MissionKind::Jam:
        return PanelType::Jam;
    default:
        return std::nullopt;
    }
}

// The piece kind a goal collects; none for the colour and layer goals.
std::optional<ItemType> GoalPiece(MissionKind kind)
{
    switch (kind)
    {
    case MissionKind::Donut:
        return ItemType::Donut;
    case MissionKind::Spiral:
        return ItemType::Spiral;
    case MissionKind::TimeBomb:
        return ItemType::TimeBomb;
    case MissionKind::Bear:
        return ItemType::JellyBear;
    default:
        return std::nullopt;
    }
}

TEST(StageAssets, EveryStageLoadsAndIsWinnable)
{
    const eng::Resources resources({{}, {}, kAssets});
    const DataManager data(resources, "");
    const std::set<int> numbers = StageNumbers();
    ASSERT_GE(numbers.size(), 10u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size())); // no gap in the world map

    for (const int n : numbers)
    {
        SCOPED_TRACE("stage " + std::to_string(n));
        auto loaded = data.LoadStage(n, 0);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Describe();
        const Stage& s = loaded.Value();

        int onBoard = 0;
        for (int i = 0; i < kCellCount; ++i)
        {
            const bool on = HasLayer(s, i, PanelType::Default_Full);
            // A cell is either a floor tile with a piece or a hole without one; only a wall or a spawner keeps
            // its tile empty.
            EXPECT_NE(on, HasLayer(s, i, PanelType::Default_Empty)) << "cell " << i;
            const bool keepsEmpty = HasLayer(s, i, PanelType::Fixed_Block) || HasLayer(s, i, PanelType::Creator_Empty);
            EXPECT_EQ(on && !keepsEmpty, s.items[static_cast<std::size_t>(i)] != ItemType::None) << "cell " << i;
            if (on && s.defaultSpawnLine[static_cast<std::size_t>(i % MatchDefine::MaxX)])
                ++onBoard;
            else
                EXPECT_FALSE(on) << "cell " << i << " lies in a column that never refills";
        }
        EXPECT_GE(onBoard, 30);
        // Warps paired one to one, and no goal for something the board does not hold.
        for (const StageLoadError& fault : StageCheck::DesignFaults(s))
            ADD_FAILURE() << fault.field << ": " << fault.detail;

        const auto colours = std::count(s.appearColor.begin(), s.appearColor.end(), true);
        EXPECT_GE(colours, MatchDefine::AppearColorMin);
        EXPECT_GT(s.limit_Move, 0);
        ASSERT_FALSE(s.missionInfo.empty());
        EXPECT_LE(s.missionInfo.size(), 4u);
        int goalTotal = 0;
        for (const MissionInfo& goal : s.missionInfo)
        {
            const int kind = static_cast<int>(goal.kind);
            EXPECT_GT(goal.count, 0);
            if (const auto layer = GoalLayer(goal.kind))
            {
                // An obstacle goal: the stage carries that obstacle (the game counts the goal from its layers).
                bool carried = false;
                for (int i = 0; i < kCellCount; ++i)
                    carried = carried || HasLayer(s, i, *layer);
                EXPECT_TRUE(carried) << "goal " << kind << " has no obstacle on the board";
                continue;
            }
            if (const auto piece = GoalPiece(goal.kind))
            {
                // A piece goal: the stage starts with that piece, spawns it, or, for bears, has markers they
                // spawn on.
                bool carried = (*piece == ItemType::Spiral && s.Spiral_SpawnCnt > 0) ||
                               (*piece == ItemType::Donut && s.Donut_SpawnCnt > 0);
                for (int i = 0; i < kCellCount; ++i)
                    carried = carried || s.items[static_cast<std::size_t>(i)] == *piece ||
                              (*piece == ItemType::JellyBear && HasLayer(s, i, PanelType::JellyBearStart));
                EXPECT_TRUE(carried) << "goal " << kind << " has no piece on the board";
                continue;
            }
            if (goal.type == MissionType::Food)
            {
                // Food leaves the board at its exits.
                bool exits = false;
                for (int i = 0; i < kCellCount; ++i)
                    exits = exits || HasLayer(s, i, PanelType::FoodArrive);
                EXPECT_TRUE(exits) << "food goal " << kind << " has no exit on the board";
                EXPECT_TRUE(s.isFoodMission);
                continue;
            }
            if (goal.type == MissionType::OrderS)
            {
                // Specials and their combinations: made in play (or placed), counted by their own family.
                EXPECT_TRUE(s.isOrderSMission) << "goal " << kind;
                EXPECT_TRUE(kind >= static_cast<int>(MissionKind::Line) &&
                            kind <= static_cast<int>(MissionKind::Rainbow_Rainbow))
                    << "goal " << kind;
                continue;
            }
            EXPECT_EQ(goal.type, MissionType::OrderN);
            EXPECT_TRUE(s.isOrderNMission);
            ASSERT_TRUE(kind >= 1 && kind <= MatchDefine::MaxColor) << "goal " << kind << " is not a colour";
            EXPECT_TRUE(s.appearColor[static_cast<std::size_t>(kind - 1)]) << "goal colour " << kind << " never spawns";
            goalTotal += goal.count;
        }
        // Cascades on a four-colour board bring a measured player up to about twenty goal pieces a move (the
        // stage-set test plays every stage to a clear); far more asked for is a slipped digit, not a hard stage.
        EXPECT_LE(goalTotal, 25 * s.limit_Move);
        EXPECT_GT(s.scoreStar1, 0);
        EXPECT_LT(s.scoreStar1, s.scoreStar2);
        EXPECT_LT(s.scoreStar2, s.scoreStar3);
    }
}

TEST(StageAssets, WeightFilesLoadWithAnOutcomeInEveryRow)
{
    const eng::Resources resources({{}, {}, kAssets});
    const DataManager data(resources, "");
    auto mystery = data.LoadMysteryData(0);
    ASSERT_TRUE(mystery.Ok()) << mystery.Error().Describe();
    mystery.Value().InitTotal();
    for (std::size_t row = 0; row < MysteryData::kRows; ++row)
    {
        EXPECT_GT(mystery.Value().total[row], 0) << row;
        EXPECT_GT(mystery.Value().totalonlyItem[row], 0) << row; // a mystery on a belt has an outcome too
    }
    auto tree = data.LoadSTreeData(0);
    ASSERT_TRUE(tree.has_value());
    tree->InitTotal();
    for (std::size_t row = 0; row < S_TreeData::kRows; ++row)
        EXPECT_GT(tree->total[row], 0) << row;
}

#ifdef M3_PACKED_CONTENT
// What the game really opens: the content build's archives, with the password setting of the settings file.
TEST(StageAssets, PackedStagesOpenWithThePasswordSetting)
{
    const eng::Settings settings = eng::Settings::Load(kAssets / "config" / "settings.json");
    const eng::Resources resources({{}, M3_DATA_DIR, {}});
    const DataManager data(resources, settings.GetOr("zipCode", ""));
    for (const int n : StageNumbers())
    {
        auto loaded = data.LoadStage(n, 0);
        ASSERT_TRUE(loaded.Ok()) << "stage " << n << ": " << loaded.Error().Describe();
    }
    EXPECT_TRUE(data.LoadMysteryData(0).Ok());
    EXPECT_TRUE(data.LoadSTreeData(0).has_value());
}
#endif

} // namespace
} // namespace m3
