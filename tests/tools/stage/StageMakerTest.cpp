#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "StageDescription.h"
#include "StageMaker.h"
#include "stage/RecordJson.h"

namespace m3
{
namespace
{

// A failed parse is recorded but does not stop the caller: it gets a default description, so
// nothing reads an empty optional. From a longer list only the first stage is used.
StageDescription Line(const std::string& text)
{
    std::string error;
    auto list = StageDescription::ParseList(text, error);
    EXPECT_TRUE(list.has_value()) << error;
    return list && !list->empty() ? list->front() : StageDescription{};
}

// A cell holds a stack of layers, such as a cage over a floor, so the whole stack is searched. The
// cell index is not checked here and must be on the board.
bool Has(const Stage& s, int cell, PanelType type)
{
    const auto& layers = s.panels[static_cast<std::size_t>(cell)].listinfo;
    return std::any_of(layers.begin(), layers.end(), [type](const PanelData& p) { return p.paneltype == type; });
}

// The cell across the board's own middle: between its two centre columns when its width is even; -1 when the
// mirrored column lies off the grid (a cell beside a narrow board).
int Mirror(const Stage& s, int cell)
{
    int lo = 8;
    int hi = 0;
    for (int i = 0; i < kCellCount; ++i)
        if (Has(s, i, PanelType::Default_Full)) lo = std::min(lo, i % 9), hi = std::max(hi, i % 9);
    const int x = lo + hi - cell % 9;
    return x < 0 || x > 8 ? -1 : x + 9 * (cell / 9);
}

TEST(StageList, DefaultsCommentsAndFaults)
{
    std::string error;
    auto list = StageDescription::ParseList("# a comment\ndefaults colors=4 moves=20\n"
                                            "1 moves=25 goal=Red:10  # trailing\n\n2 goal=Blue:5\n",
                                            error);
    ASSERT_TRUE(list.has_value()) << error;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].GetInt("moves", 0), 25); // its own word wins over the default
    EXPECT_EQ((*list)[1].GetInt("moves", 0), 20);
    EXPECT_EQ((*list)[1].GetInt("colors", 0), 4);
    EXPECT_EQ((*list)[0].line, 3);

    // One bad line, here a word without a value, fails the whole list, although the line before it
    // is good.
    EXPECT_FALSE(StageDescription::ParseList("1 goal=Red:10\n2 moves\n", error).has_value());
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(StageDescription::ParseList("x1 goal=Red:10\n", error).has_value());
}

// A misspelt key is refused where it stands, with the line and the word named; arcs give each stage its place.
TEST(StageList, UnknownWordsAreRefusedAndArcsNumberTheirStages)
{
    std::string error;
    EXPECT_FALSE(StageDescription::ParseList("1 goal=Red:10\n2 mvoes=20 goal=Red:10\n", error).has_value());
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find("mvoes=20"), std::string::npos) << error;
    EXPECT_FALSE(StageDescription::ParseList("arc name=a colour=4\n1 goal=Red:1\n", error).has_value());
    EXPECT_NE(error.find("colour"), std::string::npos) << error;

    auto list = StageDescription::ParseList(
        "arc name=first new=Ice_Cage\n1 goal=Red:1\n2 goal=Red:1\n3 goal=Red:1\narc name=second\n4 goal=Red:1\n",
        error);
    ASSERT_TRUE(list.has_value()) << error;
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[0].arc, "first");
    EXPECT_EQ((*list)[0].arcNew, "Ice_Cage");
    EXPECT_EQ((*list)[2].arcIndex, 3);
    EXPECT_EQ((*list)[2].arcLength, 3);
    EXPECT_EQ((*list)[3].arc, "second");
    EXPECT_EQ((*list)[3].arcIndex, 1);
    EXPECT_EQ((*list)[3].arcLength, 1);
    EXPECT_TRUE((*list)[3].arcNew.empty());
}

// Cells named by hand are taken exactly; seed= re-rolls one stage's layout; a single 2×2 piece sits on the
// middle of an even-width board.
TEST(StageMaker, ChosenCellsSeedsAndCentredPieces)
{
    auto placed = StageMaker::Make(Line("5 layer=Ice_Cage:1:3:@0.0+4.4+8.7 goal=IceCage"), 1);
    ASSERT_TRUE(placed.Ok()) << placed.Error();
    for (int i = 0; i < kCellCount; ++i)
        EXPECT_EQ(Has(placed.Value(), i, PanelType::Ice_Cage), i == 0 || i == 40 || i == 71) << i;

    const std::string line = "5 layer=Ice_Cage:1:6 goal=IceCage";
    auto base = StageMaker::Make(Line(line), 1);
    auto same = StageMaker::Make(Line(line + " seed=1"), 1);
    auto other = StageMaker::Make(Line(line + " seed=2"), 1);
    ASSERT_TRUE(base.Ok() && same.Ok() && other.Ok());
    EXPECT_TRUE(base.Value() == same.Value());
    EXPECT_FALSE(base.Value() == other.Value());

    auto cake = StageMaker::Make(Line("5 shape=rect:8x8 cake=1:3 goal=Red:10"), 1);
    ASSERT_TRUE(cake.Ok()) << cake.Error();
    int lo = 8;
    int hi = 0;
    for (int i = 0; i < kCellCount; ++i)
        if (Has(cake.Value(), i, PanelType::Cake_A) || Has(cake.Value(), i, PanelType::Cake_B))
            lo = std::min(lo, i % 9), hi = std::max(hi, i % 9);
    EXPECT_EQ(lo, 3); // columns 0-7: the block takes 3 and 4, the two middle ones
    EXPECT_EQ(hi, 4);
}

// gravity= names the way pieces fall; each cell keeps the side it is fed from, so a board that falls left is fed
// from the right, and the split and inward boards differ between their halves.
TEST(StageMaker, GravityFeedsEachCellFromTheSideOppositeItsFall)
{
    struct Case
    {
        const char* word;
        DROP_DIR leftHalf;
        DROP_DIR middle;
        DROP_DIR rightHalf;
    };
    const Case cases[] = {
        {"down", DROP_DIR::U, DROP_DIR::U, DROP_DIR::U},  {"up", DROP_DIR::D, DROP_DIR::D, DROP_DIR::D},
        {"left", DROP_DIR::R, DROP_DIR::R, DROP_DIR::R},  {"right", DROP_DIR::L, DROP_DIR::L, DROP_DIR::L},
        {"split", DROP_DIR::U, DROP_DIR::U, DROP_DIR::D}, {"inward", DROP_DIR::L, DROP_DIR::U, DROP_DIR::R},
    };
    for (const Case& c : cases)
    {
        auto made = StageMaker::Make(Line(std::string("5 gravity=") + c.word + " goal=Red:10"), 1);
        ASSERT_TRUE(made.Ok()) << c.word << ": " << made.Error();
        const auto& dirs = made.Value().DropDirs;
        EXPECT_EQ(dirs[4 * 9 + 1], std::vector<DROP_DIR>{c.leftHalf}) << c.word;
        EXPECT_EQ(dirs[4 * 9 + 4], std::vector<DROP_DIR>{c.middle}) << c.word;
        EXPECT_EQ(dirs[4 * 9 + 7], std::vector<DROP_DIR>{c.rightHalf}) << c.word;
    }
}

// Shapes, holes and obstacles are laid out mirrored, the same for the same seed, and the goals on layers count
// what the board holds, as the game counts them at the start.
TEST(StageMaker, BoardsAreMirroredAndLayerGoalsCountTheBoard)
{
    for (const char* shape : {"full", "diamond", "hourglass", "heart", "random:8", "rect:7x6", "rect:8x8", "rect:6x7"})
    {
        SCOPED_TRACE(shape);
        const StageDescription d =
            Line(std::string("7 shape=") + shape + " layer=Ice_Cage:2:6 layer=Cracker:c:4 goal=IceCage,Cracker");
        auto made = StageMaker::Make(d, 3);
        ASSERT_TRUE(made.Ok()) << made.Error();
        const Stage& s = made.Value();
        int cages = 0;
        for (int i = 0; i < kCellCount; ++i)
        {
            if (const int m = Mirror(s, i); m < 0)
            {
                EXPECT_FALSE(Has(s, i, PanelType::Default_Full)) << i; // off the board's columns
            }
            else
            {
                EXPECT_EQ(Has(s, i, PanelType::Default_Full), Has(s, m, PanelType::Default_Full)) << i;
                EXPECT_EQ(Has(s, i, PanelType::Ice_Cage), Has(s, m, PanelType::Ice_Cage)) << i;
            }
            EXPECT_NE(Has(s, i, PanelType::Default_Full), Has(s, i, PanelType::Default_Empty)) << i;
            cages += Has(s, i, PanelType::Ice_Cage);
        }
        EXPECT_EQ(cages, 6);
        ASSERT_EQ(s.missionInfo.size(), 2u);
        EXPECT_EQ(s.missionInfo[0].count, 12); // six cages of two hits
        EXPECT_EQ(s.missionInfo[1].count, 4);  // four crackers
        EXPECT_TRUE(s.isOrderNMission);
        auto again = StageMaker::Make(d, 3);
        ASSERT_TRUE(again.Ok());
        EXPECT_TRUE(again.Value() == s);
    }
}

TEST(StageMaker, BeltsWarpsAndFamiliesAreWhatTheBoardNeeds)
{
    // Rows count from 0, so belt row 8 is cells 72 to 80 and warp row 4 is cells 36 to 44.
    auto made = StageMaker::Make(Line("9 belt=row:8 warp=row:4 goal=Line:2,Wafer layer=Wafer_floor:1:4"), 1);
    ASSERT_TRUE(made.Ok()) << made.Error();
    const Stage& s = made.Value();
    // Reads the last layer, so the belt must be the last panel put on its cell.
    const auto belt = [&](int cell) { return s.panels[static_cast<std::size_t>(cell)].listinfo.back(); };
    EXPECT_EQ(belt(72).paneltype, PanelType::ConveyerBelt);
    EXPECT_NE(belt(72).addData->find("\"Start\""), std::string::npos);
    EXPECT_NE(belt(80).addData->find("\"End\""), std::string::npos);
    // The end cell points back to the belt's first cell, 9 * 8 = 72.
    EXPECT_NE(belt(80).addData->find("\"WaropIndex\":72"), std::string::npos);
    for (int x = 0; x < 9; ++x)
    {
        // The warp row itself is emptied; the way in lies in the row above (27 + x) and the way
        // out in the row below (45 + x).
        EXPECT_TRUE(Has(s, x + 27, PanelType::Warp_In)) << x;
        EXPECT_TRUE(Has(s, x + 36, PanelType::Default_Empty)) << x;
        EXPECT_TRUE(Has(s, x + 45, PanelType::Warp_Out)) << x;
        EXPECT_EQ(s.items[static_cast<std::size_t>(x + 36)], ItemType::None);
    }
    EXPECT_TRUE(s.isOrderSMission);
    EXPECT_TRUE(s.isWaferMission);
    EXPECT_FALSE(s.isOrderNMission);
    EXPECT_EQ(s.missionInfo[0].type, MissionType::OrderS);

    auto food = StageMaker::Make(Line("3 shape=rect:7x7 food=Parfait:2"), 1);
    ASSERT_TRUE(food.Ok()) << food.Error();
    EXPECT_TRUE(food.Value().isFoodMission);
    // A 7x7 board centred on nine columns covers columns and rows 1 to 7, so this is column 1, row
    // 7: cell 64.
    EXPECT_TRUE(Has(food.Value(), 1 + 9 * 7, PanelType::FoodArrive)); // the lowest tile of the first column
    EXPECT_EQ(food.Value().missionInfo.front().type, MissionType::Food);
}

// What the tool would write is refused before it is written, with the stage and the reason named.
TEST(StageMaker, RefusesWhatCannotBePlayed)
{
    const struct
    {
        const char* line;
        const char* reason;
    } cases[] = {
        {"4 colors=4 goal=Orange:10", "not in the pool"},
        {"4 moves=20", "no goal"},
        {"4 goal=Red:1,Blue:1,Green:1,Yellow:1,Purple:1", "more than four"},
        {"4 goal=IceCage", "nothing to count"},
        {"4 shape=blob goal=Red:5", "unknown shape"},
        {"4 stele=9 goal=Stele", "bad stele"},
        {"4 layer=Ice_Cage:1:90 goal=IceCage", "no room"},
        {"4 shape=arch belt=row:8 goal=Red:5", "gap"},
        {"4 colors=7 goal=Red:5", "colours"},
        {"4 moves=2O goal=Red:5", "'moves=2O' is not a number"},
        {"4 goal=Red:1O", "'1O' is not a number"},
        {"4 layer=Ice_Cage:1:4:midle goal=IceCage", "'midle' is not a region"},
        {"4 layer=Ice_Cage:1:2:@3.4 goal=IceCage", "names 1 cells for a count of 2"},
        {"4 layer=Ice_Cage:1:1:@3x4 goal=IceCage", "'3x4'"},
        {"4 difficulty=hrad goal=Red:5", "'difficulty=hrad'"},
        {"4 seed=x goal=Red:5", "'seed=x'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        auto made = StageMaker::Make(Line(c.line), 1);
        ASSERT_FALSE(made.Ok());
        EXPECT_NE(made.Error().find(c.reason), std::string::npos) << made.Error();
        EXPECT_NE(made.Error().find("stage 4"), std::string::npos) << made.Error();
    }
}

} // namespace
} // namespace m3
