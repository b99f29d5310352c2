/*
 * Checks how stage and weight records travel between C++ structs and JSON text, and which damaged
 * texts the loader refuses. Most stage tests start from one sample stage: they write it, edit the
 * resulting JSON or the record, read it back, and then compare whole records or the path of the
 * faulty field. A byte-for-byte fixture pins the written form, while the round trips show that
 * writing and reading agree. Further tests ask the stage checker directly for its full fault list
 * and its design faults. The last ones cover the two weight tables with their derived totals, and
 * the name tables of the enums. The sample stage is shared, so a change to it moves the fixture,
 * the key positions and the layer indexes that other tests expect.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "stage/DataManager.h"
#include "stage/MysteryData.h"
#include "stage/S_TreeData.h"
#include "stage/Stage.h"
#include "stage/StageCheck.h"

namespace m3
{
namespace
{

using Json = nlohmann::ordered_json;

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as they are stored, which matters because the caller compares
    // the text byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cells are numbered row by row from the top left, nine to a row, so Cell(3, 4) is 3 + 9 * 4 = 39,
// the number seen in paths such as panels[39]. Nothing checks the range: an x of 9 would land on
// the first cell of the next row.
int Cell(int x, int y) { return x + MatchDefine::MaxX * y; }

// A small stage with its own gravity and one layer of most shapes the file knows: floor, hole, warp pair,
// two-cell belt with its text, a 2 x 1 stele, a jewel tree.
Stage GoldenStage()
{
    // Must stay free of loader faults and design faults: the rejection tests change one thing in
    // it and expect exactly that change to be reported.
    Stage s;
    s.isUseGravity = true;
    // A stage with gravity needs one entry for each of the 81 cells. An entry lists the sides a
    // cell is fed from, so U means from the cell above.
    s.DropDirs.assign(kCellCount, {DROP_DIR::U});
    // List may only accompany a real side; alone it is refused, as the rejection cases show for
    // this same cell 4.
    s.DropDirs[Cell(4, 0)] = {DROP_DIR::U, DROP_DIR::List};
    // The order R before U is deliberate data: the key test expects cell 36 to be written as
    // ["R","U"], so sides must not be sorted on the way out.
    s.DropDirs[Cell(0, 4)] = {DROP_DIR::R, DROP_DIR::U};
    for (int i = 0; i < kCellCount; ++i)
    {
        // The floor is layer 0 of the cell, so a layer pushed later onto a plain cell is
        // listinfo[1] in the error paths.
        s.panels[i].listinfo = {{PanelType::Default_Full, -1, 0, std::nullopt}};
        s.colors[i] = ColorType::Rnd;
    }
    // The hole replaces the floor layer instead of lying on it, and its piece and colour are
    // cleared to match.
    s.panels[Cell(8, 8)].listinfo = {{PanelType::Default_Empty, -1, 0, std::nullopt}};
    s.items[Cell(8, 8)] = ItemType::None;
    s.colors[Cell(8, 8)] = ColorType::None;
    // The two ends of a warp find each other by the shared value, here 7.
    s.panels[Cell(1, 1)].listinfo.push_back({PanelType::Warp_In, 0, 7, std::nullopt});
    s.panels[Cell(1, 6)].listinfo.push_back({PanelType::Warp_Out, 0, 7, std::nullopt});
    // The belt runs upwards: the start at (3, 3) leaves by its top into (3, 2), which takes pieces
    // in at its bottom. Both records carry the chain number 30, which is also Cell(3, 3).
    s.panels[Cell(3, 3)].listinfo.push_back(
        {PanelType::ConveyerBelt, 0, 0, R"({"Type":"Start","Dir_In":"Bottom","Dir_Out":"Top","WaropIndex":30})"});
    s.panels[Cell(3, 2)].listinfo.push_back(
        {PanelType::ConveyerBelt, 0, 0, R"({"Type":"End","Dir_In":"Bottom","Dir_Out":"Top","WaropIndex":30})"});
    // Each covered cell stores the origin cell in value, here 5 + 9 * 5 = 50, and the shape in
    // defence, where 1 is the 2 x 1 form.
    s.panels[Cell(5, 5)].listinfo.push_back({PanelType::Stele, 1, Cell(5, 5), std::nullopt});
    s.panels[Cell(6, 5)].listinfo.push_back({PanelType::Stele, 1, Cell(5, 5), std::nullopt});
    s.panels[Cell(2, 7)].listinfo.push_back({PanelType::JewelTree_A, 1, 0, std::nullopt});
    s.panels[Cell(3, 7)].listinfo.push_back({PanelType::JewelTree_B, 1, 0, std::nullopt});
    s.items[Cell(0, 0)] = ItemType::Line_X;
    s.colors[Cell(0, 0)] = ColorType::ORANGE;
    s.items[Cell(2, 0)] = ItemType::Misson_Food3;
    // Two entries, so an entry appended by a rejection case is reported as focus[2].
    s.focus = {Cell(4, 4), Cell(5, 4)};
    s.defaultSpawnLine.fill(true);
    s.KeySpawnLine[8] = true;
    s.defaultSpawnLineY[8] = false;
    s.appearColor = {true, true, true, true, false, true};
    s.scoreStar1 = 1500;
    s.scoreStar2 = 4000;
    s.scoreStar3 = 9'000'000'000LL; // beyond 32 bits on purpose
    s.limit_Move = 22;
    s.isOrderNMission = true;
    s.missionInfo = {{MissionType::OrderN, MissionKind::Red, 12}, {MissionType::Stele, MissionKind::Stele, 1}};
    s.TimeBomb_FirstCount = 9;
    s.Mystery_SettingType = MysterySettingType::Mystery_IceCreamCreator;
    s.S_Tree_SettingType = S_TreeSettingType::Last_Test;
    s.JewelTreeItem = {ItemType::Bomb, ItemType::Line_Y, ItemType::Rainbow, ItemType::Line_C};
    s.JewelTreeItemColor = {ColorType::RED, ColorType::Rnd, ColorType::None, ColorType::BLUE};
    s.difficultyType = DifficultyType::Hard;
    // An empty key would be left out of the file, and the count of 77 keys would no longer hold.
    s.serialKey = "golden";
    s.hintItemType = ItemType::Line_X;
    s.hintColorType = ColorType::GREEN;
    return s;
}

// Parsing into the ordered JSON type keeps the keys as they stand in the text; value() throws if
// the stage could not be written, which fails the test.
Json ToJson(const Stage& stage) { return Json::parse(DataManager::Serialize(stage).value()); }

// Goes through text on purpose, so edited JSON takes the same way in as a file's contents.
eng::Result<Stage, StageLoadError> FromJson(const Json& j) { return DataManager::Deserialize<Stage>(j.dump()); }

// Compares in both directions: writing must give the stored bytes, spacing included, and reading
// those bytes must give back an equal record. A field lost by both the writer and the reader would
// still show in the first half.
TEST(StageJson, GoldenFilePinsKeyOrderNamesAndLayout)
{
    const std::string golden = ReadFile(M3_SOURCE_DIR "/tests/fixtures/stage/golden.json");
    // Stops here if the fixture is missing, instead of reporting a long text difference.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(DataManager::Serialize(GoldenStage()).value(), golden);

    auto back = DataManager::Deserialize<Stage>(golden);
    ASSERT_TRUE(back.Ok()) << back.Error().Describe();
    EXPECT_EQ(back.Value(), GoldenStage());
}

// Positions are checked at a few points along the list, so a field inserted or moved between two
// of them shifts the later ones and shows roughly where the order changed.
TEST(StageJson, KeysFollowDeclarationOrderAndNamesNotNumbers)
{
    const Json j = ToJson(GoldenStage());
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items())
        keys.push_back(key);
    ASSERT_EQ(keys.size(), 77u); // every field: the stage has gravity and a serial key
    EXPECT_EQ(keys.front(), "DropDirs");
    EXPECT_EQ(keys[2], "panels");
    EXPECT_EQ(keys[14], "defaultSpawnLineY");
    EXPECT_EQ(keys[51], "TimeBomb_FirstCount");
    EXPECT_EQ(keys.back(), "hintColorType");
    EXPECT_EQ(j["panels"][0]["listinfo"][0]["paneltype"], "Default_Full");
    EXPECT_EQ(j["DropDirs"][Cell(0, 4)], Json::parse(R"(["R","U"])"));
    EXPECT_EQ(j["missionInfo"][1], Json::parse(R"({"type":"Stele","kind":"Stele","count":1})"));
    EXPECT_EQ(j["scoreStar3"], 9'000'000'000LL);
}

// Without gravity the directions and the eight per-row spawn sets have no use and are not written;
// the serial key is absent because it holds no value. Reading must fill these gaps with the
// constructor's values, or the comparison with the fresh record fails.
TEST(StageJson, FreshStageWithoutGravityLeavesOutDirectionsRowSetsAndNoneTexts)
{
    const Stage fresh;
    const Json j = ToJson(fresh);
    for (const char* key :
         {"DropDirs", "defaultSpawnLineY", "foodSpawnLineY", "SpiralSpawnLineY", "DonutSpawnLineY",
          "TimeBombSpawnLineY", "MysterySpawnLineY", "ChameleonSpawnLineY", "KeySpawnLineY", "serialKey"})
        EXPECT_FALSE(j.contains(key)) << key;
    // The flag itself is still written, so a reader can tell that the directions are left out by
    // intent.
    EXPECT_EQ(j["isUseGravity"], false);

    auto back = FromJson(j);
    ASSERT_TRUE(back.Ok()) << back.Error().Describe();
    EXPECT_EQ(back.Value(), fresh);
    EXPECT_TRUE(back.Value().DropDirs.empty());
    EXPECT_FALSE(back.Value().serialKey.has_value());

    // Reading leaves the directions empty for such a stage; CreateGravity is the separate step
    // that fills them, with every cell fed from above.
    Stage fed = back.Value();
    fed.CreateGravity();
    ASSERT_EQ(fed.DropDirs.size(), 81u);
    for (const auto& sides : fed.DropDirs)
        EXPECT_EQ(sides, std::vector<DROP_DIR>{DROP_DIR::U});
}

TEST(StageJson, CreateGravityReplacesDirectionsLeftInAFileWithoutGravity)
{
    Stage s;
    // Starts from a full list of L, so a CreateGravity that only filled an empty list, or added U
    // to what is there, would fail on cell 40.
    s.DropDirs.assign(kCellCount, {DROP_DIR::L});
    s.CreateGravity();
    ASSERT_EQ(s.DropDirs.size(), 81u);
    EXPECT_EQ(s.DropDirs[40], std::vector<DROP_DIR>{DROP_DIR::U});
}

// An empty text and no text are one and the same in the file. This round trip therefore does not
// return an equal record, since the empty strings come back as no value, and the test compares
// single fields instead.
TEST(StageJson, EmptyTextsAreLeftOutAndReadBackAsNone)
{
    Stage s;
    s.panels[0].listinfo = {{PanelType::Jam, 1, 0, std::string()}};
    s.serialKey = "";
    const Json j = ToJson(s);
    EXPECT_FALSE(j["panels"][0]["listinfo"][0].contains("addData"));
    EXPECT_FALSE(j.contains("serialKey"));

    auto back = FromJson(j);
    ASSERT_TRUE(back.Ok()) << back.Error().Describe();
    EXPECT_FALSE(back.Value().panels[0].listinfo[0].addData.has_value());
    EXPECT_FALSE(back.Value().serialKey.has_value());
}

// Each file sets one key; the record must equal the constructor's one with just that field changed.
TEST(StageJson, MissingKeysKeepTheConstructorsValues)
{
    // Pairs a file text with the change that turns a fresh stage into the expected one.
    struct Case
    {
        std::string text;
        std::function<void(Stage&)> expect;
    };
    // Besides missing keys, the cases show that null directions are accepted when the stage has no
    // gravity, and that an unknown key is passed over without an error.
    const Case cases[] = {
        {R"({})", [](Stage&) {}},
        {R"({"limit_Move": 25})", [](Stage& s) { s.limit_Move = 25; }},
        {R"({"isUseGravity": false, "defaultSpawnLine": [true,false,true,false,true,false,true,false,true]})",
         [](Stage& s) { s.defaultSpawnLine = {true, false, true, false, true, false, true, false, true}; }},
        {R"({"TimeBomb_Interval": 3})", [](Stage& s) { s.TimeBomb_Interval = 3; }},
        {R"({"serialKey": "abc", "DropDirs": null})", [](Stage& s) { s.serialKey = "abc"; }},
        {R"({"hintColorType": "PURPLE", "unknownKey": 5})", [](Stage& s) { s.hintColorType = ColorType::PURPLE; }},
        {R"({"panels": [)" + std::string(R"({"listinfo":[{"paneltype":"Jam"}]},)") +
             []
             {
                 std::string rest;
                 // The panel list must have all 81 cells, so 80 empty objects follow the one with
                 // a layer. The first goes in without a comma because the text before it already
                 // ends in one.
                 for (int i = 1; i < kCellCount; ++i)
                     rest += i == 1 ? "{}" : ",{}";
                 return rest;
             }() +
             "]}",
         [](Stage& s) {
             // Only the kind was given: defence and value become 0 and the text stays unset. The
             // 80 empty objects must equal the constructor's cells.
             s.panels[0].listinfo = {{PanelType::Jam, 0, 0, std::nullopt}};
         }},
    };
    // The defaults a reader relies on most, spelled out once.
    const Stage defaults;
    // The cases below compare with a stage built by the same constructor, so they would follow a
    // changed default unnoticed; these literal values would not.
    EXPECT_EQ(defaults.TimeBomb_FirstCount, 15);
    EXPECT_EQ(defaults.IceCream_Interval, 1);
    EXPECT_EQ(defaults.IceCreamCreator_Interval, 1);
    EXPECT_EQ(defaults.items[80], ItemType::Normal);
    EXPECT_EQ(defaults.colors[80], ColorType::None);
    EXPECT_EQ(defaults.JewelTreeItem[3], ItemType::Line_X);
    EXPECT_EQ(defaults.JewelTreeItemColor[3], ColorType::Rnd);
    EXPECT_TRUE(defaults.KeySpawnLineY[8]);
    EXPECT_FALSE(defaults.KeySpawnLine[8]);
    EXPECT_EQ(defaults.hintItemType, ItemType::None);

    // A failed read ends the test at once, because there would be no value to compare.
    for (const Case& c : cases)
    {
        auto read = DataManager::Deserialize<Stage>(c.text);
        ASSERT_TRUE(read.Ok()) << c.text << ": " << read.Error().Describe();
        Stage expected;
        c.expect(expected);
        EXPECT_EQ(read.Value(), expected) << c.text;
    }
}

TEST(StageJson, ListsInTheFileReplaceTheDefaultOnes)
{
    // Filled lists are written first and then swapped in the JSON, so only the lists in the final
    // text may reach the record: one goal, not three, and no focus cells.
    Stage base;
    base.missionInfo = {{MissionType::OrderN, MissionKind::Red, 5}, {MissionType::OrderN, MissionKind::Blue, 5}};
    base.focus = {1, 2, 3};
    Json j = ToJson(base);
    j["missionInfo"] = Json::parse(R"([{"type":"OrderN","kind":"Green","count":9}])");
    j["focus"] = Json::array();
    j["JewelTreeItem"] = Json::parse(R"(["Bomb","Bomb","Bomb","Bomb"])");

    auto read = FromJson(j);
    ASSERT_TRUE(read.Ok()) << read.Error().Describe();
    ASSERT_EQ(read.Value().missionInfo.size(), 1u);
    EXPECT_EQ(read.Value().missionInfo[0], (MissionInfo{MissionType::OrderN, MissionKind::Green, 9}));
    EXPECT_TRUE(read.Value().focus.empty());
    EXPECT_EQ(read.Value().JewelTreeItem[0], ItemType::Bomb);

    // The elements of a list start from their own defaults, not from the entries they replace.
    j["missionInfo"] = Json::parse(R"([{"count":2}])");
    // The goal gives only a count, so type and kind come from a new MissionInfo: OrderN and None.
    auto partial = FromJson(j);
    ASSERT_TRUE(partial.Ok()) << partial.Error().Describe();
    EXPECT_EQ(partial.Value().missionInfo[0], (MissionInfo{MissionType::OrderN, MissionKind::None, 2}));

    // The weight rows are the one list whose default is not empty: ten rows of zeros.
    const Json rows{{"List_Prob", std::vector<std::vector<int>>(10, std::vector<int>(22, 1))}};
    // Appending to the ten default rows would give twenty with a zero in front; ten rows starting
    // with 1 prove the replacement.
    auto mystery = DataManager::Deserialize<MysteryData>(rows.dump());
    ASSERT_TRUE(mystery.Ok()) << mystery.Error().Describe();
    ASSERT_EQ(mystery.Value().List_Prob.size(), 10u);
    EXPECT_EQ(mystery.Value().List_Prob[0][0], 1);
}

// Each case breaks the sample stage in one way and expects the kind of failure and the exact path.
// The path is that of the first fault found, so a change in the order of checks can alter it even
// when the stage is still refused.
TEST(StageJson, RejectsWhatTheBoardCouldNotIndexNamingTheField)
{
    struct Case
    {
        const char* what;
        std::function<void(Json&)> change;
        StageLoadFailure failure;
        // Path to the fault in the JSON, with list indexes; empty when the text as a whole is
        // unusable.
        std::string field;
    };
    // Builds a list of n equal elements, to give a fixed-size field the wrong length, for example
    // 80 pieces for 81 cells.
    const auto cells = [](int n, const Json& v) { return Json(std::vector<Json>(static_cast<std::size_t>(n), v)); };
    const auto layer = [](int cell, const char* type, int defence, int value)
    {
        // Captures by copy, because the returned function runs later in the loop, after these
        // parameters are gone. The new layer comes after the floor, hence listinfo[1] in the
        // expected paths.
        return [=](Json& j) {
            j["panels"][cell]["listinfo"].push_back({{"paneltype", type}, {"defence", defence}, {"value", value}});
        };
    };
    // A belt cell: its record as the editor writes it.
    const auto belt = [](const char* type, const char* in, const char* out, int chain)
    {
        // The belt details are stored as JSON text inside a string field, so they are dumped here
        // and get parsed a second time by the loader.
        const Json info = {{"Type", type}, {"Dir_In", in}, {"Dir_Out", out}, {"WaropIndex", chain}};
        return Json{{"paneltype", "ConveyerBelt"}, {"defence", 0}, {"value", 0}, {"addData", info.dump()}};
    };
    // A belt running right along row 4 from (2, 4) to (5, 4), changed by `mend`.
    const auto belts = [&](std::function<void(std::vector<Json>&)> mend)
    {
        return [=](Json& j)
        {
            // Four cells, 38 to 41, with the chain number 38 of the start cell. Each leaves by the
            // right and is entered from the left, so unchanged this is a complete belt.
            std::vector<Json> chain = {belt("Start", "Left", "Right", 38), belt("Mid", "Left", "Right", 38),
                                       belt("Mid", "Left", "Right", 38), belt("End", "Left", "Right", 38)};
            // The change is made before the cells are placed; setting an entry to null leaves its
            // cell without a belt. With entry 2 removed, cell 40 is bare and cell 39, which points
            // at it, is the one reported.
            mend(chain);
            for (int x = 2; x <= 5; ++x)
                if (!chain[static_cast<std::size_t>(x - 2)].is_null())
                    j["panels"][Cell(x, 4)]["listinfo"].push_back(chain[static_cast<std::size_t>(x - 2)]);
        };
    };
    auto allFed = [](const char* sides)
    {
        // Gives all 81 cells the same sides. With L and R, cell 0 is fed from cell 1 and cell 1
        // from cell 0, so the shortest loop is already there in the first two cells.
        return [sides](Json& j)
        {
            for (Json& cell : j["DropDirs"])
                cell = Json::parse(sides);
        };
    };
    // Shape cases count cells too. The sample's 2 x 1 stele covers 50 and 51, so a part on cell 52
    // naming origin 50 lies outside it. The same shape starting at Cell(8, 2), cell 26, would need
    // a column 9 that does not exist.
    const Case cases[] = {
        {"items short", [&](Json& j) { j["items"] = cells(80, "Normal"); }, StageLoadFailure::BadField, "items"},
        {"colors long", [&](Json& j) { j["colors"] = cells(82, "Rnd"); }, StageLoadFailure::BadField, "colors"},
        {"panels short", [&](Json& j) { j["panels"] = cells(9, Json::object()); }, StageLoadFailure::BadField,
         "panels"},
        {"spawn columns", [&](Json& j) { j["foodSpawnLine"] = cells(8, true); }, StageLoadFailure::BadField,
         "foodSpawnLine"},
        {"spawn rows", [&](Json& j) { j["KeySpawnLineY"] = cells(10, true); }, StageLoadFailure::BadField,
         "KeySpawnLineY"},
        {"colours", [&](Json& j) { j["appearColor"] = cells(5, true); }, StageLoadFailure::BadField, "appearColor"},
        {"jewel pieces", [&](Json& j) { j["JewelTreeItem"] = cells(3, "Bomb"); }, StageLoadFailure::BadField,
         "JewelTreeItem"},
        {"jewel colours", [&](Json& j) { j["JewelTreeItemColor"] = cells(5, "RED"); }, StageLoadFailure::BadField,
         "JewelTreeItemColor"},
        {"gravity without all cells", [&](Json& j) { j["DropDirs"].erase(80); }, StageLoadFailure::BadField,
         "DropDirs"},
        {"gravity without directions", [&](Json& j) { j.erase("DropDirs"); }, StageLoadFailure::BadField, "DropDirs"},
        {"cell without a side", [&](Json& j) { j["DropDirs"][3] = Json::array(); }, StageLoadFailure::BadField,
         "DropDirs[3]"},
        {"cell with only List", [&](Json& j) { j["DropDirs"][4] = Json::parse(R"(["List"])"); },
         StageLoadFailure::BadField, "DropDirs[4]"},
        {"unknown direction", [&](Json& j) { j["DropDirs"][5][0] = "Up"; }, StageLoadFailure::BadField,
         "DropDirs[5][0]"},
        // Cells fed from each other pass pieces back and forth for ever; one colour cascades for ever.
        {"every cell fed from left and right", allFed(R"(["L","R"])"), StageLoadFailure::BadField, "DropDirs[1]"},
        {"every cell fed from above and below", allFed(R"(["U","D"])"), StageLoadFailure::BadField, "DropDirs[9]"},
        {"every cell fed from below and the sides", allFed(R"(["D","L","R"])"), StageLoadFailure::BadField,
         "DropDirs[73]"},
        {"four cells feeding round a ring",
         [&](Json& j)
         {
             // Cell 40 is fed from 41, 41 from 50, 50 from 49 and 49 from 40 again. The expected
             // path names 49, the cell whose feeder leads back to the ring's lowest cell.
             j["DropDirs"][Cell(4, 4)] = Json::array({"R"});
             j["DropDirs"][Cell(5, 4)] = Json::array({"D"});
             j["DropDirs"][Cell(5, 5)] = Json::array({"L"});
             j["DropDirs"][Cell(4, 5)] = Json::array({"U"});
         },
         StageLoadFailure::BadField, "DropDirs[49]"},
        {"one colour",
         [&](Json& j) {
             // Overrides all six flags, since the sample stage itself has five colours switched
             // on.
             j["appearColor"] = Json::array({false, false, true, false, false, false});
         },
         StageLoadFailure::BadField, "appearColor"},
        // Stages that load but never end: two colours cascade, a belt that is no chain loses or waits for
        // pieces, and a move limit far beyond any stage plays out in bonus time for hours.
        {"two colours",
         [&](Json& j) {
             // Two are still refused, while a later test loads a stage with three.
             j["appearColor"] = Json::array({true, false, true, false, false, false});
         },
         StageLoadFailure::BadField, "appearColor"},
        {"moves beyond any stage", [&](Json& j) { j["limit_Move"] = 1'000'000; }, StageLoadFailure::BadField,
         "limit_Move"},
        {"belt record not JSON", belts([](std::vector<Json>& c) { c[1]["addData"] = "{\"Type\":"; }),
         StageLoadFailure::BadField, "panels[39].listinfo[1].addData"},
        {"belt with a gap", belts([](std::vector<Json>& c) { c[2] = nullptr; }), StageLoadFailure::BadField,
         "panels[39] belt"},
        {"belt turning away from its next cell",
         belts([&](std::vector<Json>& c) { c[1] = belt("Mid", "Left", "Bottom", 38); }), StageLoadFailure::BadField,
         "panels[39] belt"},
        {"belt cell of another chain", belts([&](std::vector<Json>& c) { c[3] = belt("End", "Left", "Right", 7); }),
         StageLoadFailure::BadField, "panels[40] belt"},
        {"belt without a start", belts([&](std::vector<Json>& c) { c[0] = belt("Mid", "Left", "Right", 38); }),
         StageLoadFailure::BadField, "panels[38] belt"},
        {"ring of middle belt cells",
         [&](Json& j)
         {
             // Every link fits its neighbour and the chain number agrees: 40 leads right to 41,
             // down to 50, left to 49 and up to 40. What is lacking is a start and an end, so
             // checking neighbours alone would not catch it.
             j["panels"][Cell(4, 4)]["listinfo"].push_back(belt("Mid", "Bottom", "Right", 40));
             j["panels"][Cell(5, 4)]["listinfo"].push_back(belt("Mid", "Left", "Bottom", 40));
             j["panels"][Cell(5, 5)]["listinfo"].push_back(belt("Mid", "Top", "Left", 40));
             j["panels"][Cell(4, 5)]["listinfo"].push_back(belt("Mid", "Right", "Top", 40));
         },
         StageLoadFailure::BadField, "panels[40] belt"},
        {"unknown piece", [&](Json& j) { j["items"][5] = "Diamond"; }, StageLoadFailure::BadField, "items[5]"},
        {"piece by number", [&](Json& j) { j["items"][6] = 0; }, StageLoadFailure::BadField, "items[6]"},
        {"unknown colour", [&](Json& j) { j["colors"][7] = "red"; }, StageLoadFailure::BadField, "colors[7]"},
        {"unknown layer", layer(0, "Lava", 0, 0), StageLoadFailure::BadField, "panels[0].listinfo[1].paneltype"},
        {"layer without kind",
         [&](Json& j) {
             // A layer may omit defence and value, which then read as 0, but not its kind.
             j["panels"][2]["listinfo"].push_back({{"defence", 1}});
         },
         StageLoadFailure::BadField, "panels[2].listinfo[1].paneltype"},
        {"unknown goal kind", [&](Json& j) { j["missionInfo"][0]["kind"] = "Gold"; }, StageLoadFailure::BadField,
         "missionInfo[0].kind"},
        {"unknown setting", [&](Json& j) { j["Mystery_SettingType"] = "Mystery_Last"; }, StageLoadFailure::BadField,
         "Mystery_SettingType"},
        {"text for a number", [&](Json& j) { j["limit_Move"] = "20"; }, StageLoadFailure::BadField, "limit_Move"},
        {"fraction", [&](Json& j) { j["scoreStar1"] = 1.5; }, StageLoadFailure::BadField, "scoreStar1"},
        {"number beyond int", [&](Json& j) { j["limit_Move"] = 3'000'000'000LL; }, StageLoadFailure::BadField,
         "limit_Move"},
        {"number for a flag", [&](Json& j) { j["isUseGravity"] = 1; }, StageLoadFailure::BadField, "isUseGravity"},
        {"focus off the grid", [&](Json& j) { j["focus"].push_back(81); }, StageLoadFailure::BadField, "focus[2]"},
        {"stele origin off the grid", layer(70, "Stele", 0, 81), StageLoadFailure::BadField,
         "panels[70].listinfo[1].value"},
        {"stele origin negative", layer(70, "Stele", 0, -1), StageLoadFailure::BadField,
         "panels[70].listinfo[1].value"},
        {"stele without its origin", layer(71, "Stele", 0, 70), StageLoadFailure::BadField,
         "panels[71].listinfo[1].value"},
        {"stele outside its origin's shape", layer(Cell(7, 5), "Stele", 0, Cell(5, 5)), StageLoadFailure::BadField,
         "panels[52].listinfo[1].value"},
        {"stele shape unknown", layer(20, "Stele", 6, 20), StageLoadFailure::BadField,
         "panels[20].listinfo[1].defence"},
        {"stele shape past the edge", layer(Cell(8, 2), "Stele", 1, Cell(8, 2)), StageLoadFailure::BadField,
         "panels[26].listinfo[1].defence"},
        {"jewel tree B at the left edge", layer(Cell(0, 3), "JewelTree_B", 1, 0), StageLoadFailure::BadField,
         "panels[27].listinfo[1].paneltype"},
        {"jewel tree C at the top edge", layer(Cell(4, 0), "JewelTree_C", 1, 0), StageLoadFailure::BadField,
         "panels[4].listinfo[1].paneltype"},
        {"jewel tree D without A", layer(Cell(4, 4), "JewelTree_D", 1, 0), StageLoadFailure::BadField,
         "panels[40].listinfo[1].paneltype"},
        {"cake A without its parts", layer(Cell(1, 2), "Cake_A", 3, 0), StageLoadFailure::BadField,
         "panels[19].listinfo[1].paneltype"},
        {"not JSON", [](Json& j) { j = "{\"limit_Move\": "; }, StageLoadFailure::BadJson, ""},
        {"not an object", [](Json& j) { j = Json::array(); }, StageLoadFailure::BadJson, ""},
    };
    for (const Case& c : cases)
    {
        // A new copy for each case, so no change leaks into the next one.
        Json j = ToJson(GoldenStage());
        c.change(j);
        // A JSON string stands for raw file text. Dumping it would quote the broken text and turn
        // it into valid JSON, and the case would no longer test a parse error.
        const std::string text = j.is_string() ? j.get<std::string>() : j.dump();
        auto read = DataManager::Deserialize<Stage>(text);
        ASSERT_FALSE(read.Ok()) << c.what;
        EXPECT_EQ(read.Error().failure, c.failure) << c.what;
        EXPECT_EQ(read.Error().field, c.field) << c.what << ": " << read.Error().Describe();
    }
}

// The counterpart to the rejections: shapes that touch the edges but have all their parts must
// pass, so the checks cannot be tightened too far unnoticed.
TEST(StageJson, ComplexShapesWithAllTheirPartsLoad)
{
    Stage s = GoldenStage();
    auto add = [&](int x, int y, PanelType type, int defence, int value) {
        s.panels[Cell(x, y)].listinfo.push_back({type, defence, value, std::nullopt});
    };
    add(0, 2, PanelType::Cake_A, 3, 0); // a full cake at the left edge
    add(1, 2, PanelType::Cake_B, 3, 0);
    add(0, 3, PanelType::Cake_C, 3, 0);
    add(1, 3, PanelType::Cake_D, 3, 0);
    // A belt from the bottom-left corner up and round to the right: a straight start, a corner, an end.
    auto beltCell = [&](int x, int y, const char* info) {
        s.panels[Cell(x, y)].listinfo.push_back({PanelType::ConveyerBelt, 0, 0, std::string(info)});
    };
    // The outer ends of the chain are free: the start takes in from below the bottom row, and the
    // end points at (2, 7), which has no belt. Only the links between the cells have to match.
    beltCell(0, 8, R"({"Type":"Start","Dir_In":"Bottom","Dir_Out":"Top","WaropIndex":72})");
    beltCell(0, 7, R"({"Type":"Mid","Dir_In":"Bottom","Dir_Out":"Right","WaropIndex":72})");
    beltCell(1, 7, R"({"Type":"End","Dir_In":"Left","Dir_Out":"Right","WaropIndex":72})");
    // The limit itself is still allowed.
    s.limit_Move = StageCheck::kMaxMoves;
    // Shape 4 from origin 6 covers columns 6 to 8 and rows 0 to 1, that is cells 6, 7, 8, 15, 16
    // and 17. Each of them has to name origin 6.
    const int origin = Cell(6, 0); // a 3 x 2 stele against the right edge
    for (int y = 0; y < 2; ++y)
        for (int x = 6; x < 9; ++x)
            add(x, y, PanelType::Stele, 4, origin);
    auto read = DataManager::Deserialize<Stage>(DataManager::Serialize(s).value());
    ASSERT_TRUE(read.Ok()) << read.Error().Describe();
    EXPECT_EQ(read.Value(), s);
}

// The author's view of the check: every fault in the loader's order (its first is the loader's refusal), and the
// faults of a stage that loads but plays wrong.
TEST(StageCheck, AllFaultsComeInTheLoadersOrderAndDesignFaultsNameWhatCannotWork)
{
    Stage s = GoldenStage();
    auto add = [&](int x, int y, PanelType type, int value) {
        s.panels[Cell(x, y)].listinfo.push_back({type, 0, value, std::nullopt});
    };
    // Both lists start empty, so every fault found further down comes from the layers added by
    // this test.
    EXPECT_TRUE(StageCheck::AllFaults(s).empty());
    EXPECT_TRUE(StageCheck::DesignFaults(s).empty());
    // Cell (3, 3) already holds a floor and a belt, so this layer is number 2 in the path. The
    // three additions go to cells 30, 70 and 50, out of cell order on purpose, to show that the
    // faults are sorted by cell and not by when a layer was added.
    add(3, 3, PanelType::Cake_D, 0);
    add(7, 7, PanelType::JewelTree_C, 0);
    add(5, 5, PanelType::Stele, Cell(4, 4)); // names an anchor that is not there
    const auto faults = StageCheck::AllFaults(s);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].field, "panels[" + std::to_string(Cell(3, 3)) + "].listinfo[2].paneltype");
    // Validate gives just the first fault, and it has to be the same one that heads the full list.
    EXPECT_EQ(StageCheck::Validate(s)->Describe(), faults[0].Describe());
    EXPECT_NE(faults[1].detail.find("no stele origin"), std::string::npos); // cell order: (5, 5) before (7, 7)
    EXPECT_NE(faults[2].detail.find("JewelTree_A"), std::string::npos);

    // A second stage with sound shapes, since design faults are a separate list. The sample's own
    // warp pair 7 stays in and must not be reported.
    Stage d = GoldenStage();
    auto warp = [&](int x, int y, PanelType type, int number) {
        d.panels[Cell(x, y)].listinfo.push_back({type, 0, number, std::nullopt});
    };
    warp(0, 0, PanelType::Warp_In, 1);
    warp(0, 5, PanelType::Warp_Out, 1); // a good pair
    warp(1, 0, PanelType::Warp_In, 2);  // no exit
    warp(2, 5, PanelType::Warp_Out, 3); // no entrance
    warp(3, 0, PanelType::Warp_In, 4);
    warp(4, 0, PanelType::Warp_In, 4);
    warp(3, 5, PanelType::Warp_Out, 4); // two entrances to one exit
    // The red goal in the middle is in order because red spawns on this stage; it shows that the
    // reported index is the place in the goal list, 0 and 2, not a running count of faults.
    d.missionInfo = {{MissionType::Wafer, MissionKind::Wafer, 10},
                     {MissionType::OrderN, MissionKind::Red, 10},
                     {MissionType::Food, MissionKind::Parfait, 2}};
    std::vector<std::string> seen;
    for (const StageLoadError& f : StageCheck::DesignFaults(d))
        seen.push_back(f.field + ": " + f.detail);
    // Three warp faults in order of warp number, then two goal faults. The size is asserted first
    // because the lines below index up to 4.
    ASSERT_EQ(seen.size(), 5u) << ::testing::PrintToString(seen);
    EXPECT_NE(seen[0].find("warp 2: entrance at cell 1 has no exit"), std::string::npos) << seen[0];
    EXPECT_NE(seen[1].find("warp 3: exit at cell 47 has no entrance"), std::string::npos) << seen[1];
    EXPECT_NE(seen[2].find("entrances at cells 3, 4"), std::string::npos) << seen[2];
    EXPECT_NE(seen[3].find("missionInfo[0]: the goal Wafer x10 needs a Wafer_floor"), std::string::npos) << seen[3];
    EXPECT_NE(seen[4].find("missionInfo[2]: the goal Parfait x2 needs a FoodArrive"), std::string::npos) << seen[4];
}

TEST(StageJson, FallSidesThatMeetWithoutALoopLoad)
{
    // Pieces come in from both side edges and from the top, and meet in the middle column.
    Stage s = GoldenStage();
    // Left of column 4 each cell is fed from its left, right of it from its right, so following
    // the feeders always leads outwards to an edge.
    for (int y = 0; y < MatchDefine::MaxY; ++y)
        for (int x = 0; x < MatchDefine::MaxX; ++x)
            s.DropDirs[static_cast<std::size_t>(Cell(x, y))] = {x < 4   ? DROP_DIR::L
                                                                : x > 4 ? DROP_DIR::R
                                                                        : DROP_DIR::U};
    // Cell 76 is fed from three sides, 67, 75 and 77. None of those is fed from 76, so several
    // feeders alone do not make a loop.
    s.DropDirs[Cell(4, 8)] = {DROP_DIR::U, DROP_DIR::L, DROP_DIR::R};
    s.appearColor = {true, true, true, false, false, false};
    auto read = DataManager::Deserialize<Stage>(DataManager::Serialize(s).value());
    ASSERT_TRUE(read.Ok()) << read.Error().Describe();
    EXPECT_EQ(read.Value().DropDirs, s.DropDirs);
}

// Writing gives no text at all instead of a file with a blank kind that the reader would refuse.
TEST(StageJson, AValueWithoutANameIsNotWritten)
{
    Stage s;
    s.panels[3].listinfo = {PanelData{}}; // kind 0 has no name
    EXPECT_FALSE(DataManager::Serialize(s).has_value());
}

TEST(WeightFiles, RoundTripAndTotals)
{
    MysteryData mystery;
    // Row 2 sums to 50 + 30 + 20 = 100. Column 5 does not count as a plain piece, which leaves 100
    // - 30 = 70 for the second total.
    mystery.List_Prob[2][0] = 50;
    mystery.List_Prob[2][5] = 30; // ice-caged: a layer, not a plain piece
    mystery.List_Prob[2][21] = 20;
    mystery.List_Prob[4] = {};
    // These twelve columns are the ones the item total skips, so a row with 1 in each has a total
    // of 12 and an item total of 0.
    for (int column : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19})
        mystery.List_Prob[4][static_cast<std::size_t>(column)] = 1;
    auto readMystery = DataManager::Deserialize<MysteryData>(DataManager::Serialize(mystery).value());
    ASSERT_TRUE(readMystery.Ok()) << readMystery.Error().Describe();
    EXPECT_EQ(readMystery.Value(), mystery);
    // The totals are not part of the file, so InitTotal has to run after each read before they can
    // be used.
    EXPECT_EQ(Json::parse(DataManager::Serialize(mystery).value()).size(), 1u); // only List_Prob is stored

    MysteryData& m = readMystery.Value();
    m.InitTotal();
    ASSERT_EQ(m.total.size(), 10u);
    EXPECT_EQ(m.total[2], 100);
    EXPECT_EQ(m.totalonlyItem[2], 70);
    EXPECT_EQ(m.total[4], 12);
    EXPECT_EQ(m.totalonlyItem[4], 0);

    S_TreeData tree;
    // The row adds up to 10 + 13 * 1 + 5 = 28; rows left at their default total 0.
    tree.List_Prob[1] = {10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5};
    auto readTree = DataManager::Deserialize<S_TreeData>(DataManager::Serialize(tree).value());
    ASSERT_TRUE(readTree.Ok()) << readTree.Error().Describe();
    readTree.Value().InitTotal();
    EXPECT_EQ(readTree.Value().total, (std::vector<int>{0, 28, 0, 0, 0}));
}

TEST(WeightFiles, RejectRowsThatDoNotFit)
{
    // A row table filled with ones. The fitting sizes are 10 x 22 for the mystery table and 5 x 15
    // for the tree.
    auto rows = [](int count, int columns) {
        return Json{{"List_Prob", std::vector<std::vector<int>>(count, std::vector<int>(columns, 1))}};
    };
    // One kind of damage applied to both tables, with the same path expected from each. A wrong
    // row length names the row, a wrong number of rows names the whole list.
    struct Case
    {
        const char* what;
        Json mystery;
        Json tree;
        std::string field;
    };
    Json negative = rows(10, 22);
    negative["List_Prob"][3][4] = -1;
    Json huge = rows(5, 15);
    // Still fits a 32-bit int, so the refusal is about the size of the weight and not a failed
    // conversion. Two such weights in one row would add up to more than an int can hold.
    huge["List_Prob"][0][0] = 2'000'000'000;
    const Case cases[] = {
        {"short row", rows(10, 21), rows(5, 14), "List_Prob[0]"},
        {"long row", rows(10, 23), rows(5, 16), "List_Prob[0]"},
        {"missing rows", rows(9, 22), rows(4, 15), "List_Prob"},
        {"extra rows", rows(11, 22), rows(6, 15), "List_Prob"},
        {"not a list", Json{{"List_Prob", 3}}, Json{{"List_Prob", "x"}}, "List_Prob"},
    };
    // The second table is read even though the first was refused, as each must reject the damage
    // by itself.
    for (const Case& c : cases)
    {
        auto m = DataManager::Deserialize<MysteryData>(c.mystery.dump());
        ASSERT_FALSE(m.Ok()) << c.what;
        EXPECT_EQ(m.Error().field, c.field) << c.what;
        auto t = DataManager::Deserialize<S_TreeData>(c.tree.dump());
        ASSERT_FALSE(t.Ok()) << c.what;
        EXPECT_EQ(t.Error().field, c.field) << c.what;
    }
    auto m = DataManager::Deserialize<MysteryData>(negative.dump());
    ASSERT_FALSE(m.Ok());
    EXPECT_EQ(m.Error().field, "List_Prob[3][4]");
    auto t = DataManager::Deserialize<S_TreeData>(huge.dump());
    ASSERT_FALSE(t.Ok());
    EXPECT_EQ(t.Error().field, "List_Prob[0][0]");
}

// Files store names, but the numeric values are pinned too, so inserting an enumerator that shifts
// the later ones is noticed.
TEST(EnumNames, UnknownNamesAreNoneAndKnownOnesKeepTheirStoredValues)
{
    EXPECT_EQ(ItemTypeFromName("Misson_Food6"), ItemType::Misson_Food6);
    EXPECT_EQ(static_cast<int>(ItemType::Misson_Food6), 105);
    EXPECT_EQ(static_cast<int>(PanelType::JellyBearStart), -33);
    EXPECT_EQ(static_cast<int>(MissionKind::Stele), 40);
    EXPECT_FALSE(ItemTypeFromName("").has_value());
    EXPECT_FALSE(ItemTypeFromName("none").has_value()); // names are exact
    EXPECT_FALSE(ColorTypeFromName("Red").has_value());
    // A number written as text is not taken as a kind, in line with the refusal of pieces given by
    // number.
    EXPECT_FALSE(PanelTypeFromName("0").has_value());
    // A value without a name yields an empty text, which the reader in turn does not accept as a
    // name.
    EXPECT_EQ(PanelTypeName(PanelType{0}), "");
}

} // namespace
} // namespace m3
