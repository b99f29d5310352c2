/*
 * Exercises the stage editor's model by calling it directly: a test loads or paints a stage
 * through ed, then compares ed->CSD, the stage record the editor holds, with what it held before
 * or with values worked out by hand. The cells from GetEBoard carry their own state, and
 * SaveCopyData writes it back into that record, so a test that needs the earlier state copies CSD
 * first. Saved stages are also read back from their JSON text, which checks the written form as
 * well as the record in memory. SaveStage and NewStage report through SaveResult, and passing true
 * gives the confirmation they may otherwise ask for.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "stage/ConveyerBeltInfo.h"
#include "stage/RecordJson.h"
#include "stage/StageCheck.h"

namespace m3::editor::test
{
namespace
{

namespace fs = std::filesystem;

// Collects the stage numbers from the file names, so a new stage file joins the tests that loop
// over this set without a change here. The set also puts them in ascending order, which directory
// iteration does not promise.
std::set<int> ShippedStages()
{
    std::set<int> numbers;
    for (const auto& entry : fs::directory_iterator(kAssets / "Data" / "Stage"))
    {
        const std::string stem = entry.path().stem().string();
        // The test for an empty stem is needed because all_of is true for an empty range, and stoi
        // throws on an empty string.
        if (entry.path().extension() == ".json" && !stem.empty() &&
            std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
            numbers.insert(std::stoi(stem));
    }
    return numbers;
}

// The layers of a cell as a sorted list of (kind, defence, value, belt record), so that the order a file lists
// them in does not count.
std::vector<std::string> Meaning(const Stage& s, std::size_t i)
{
    // A layer without belt data, or whose data does not parse, leaves the last field empty and so
    // ends in a blank, as in "Default_Full -1 0 ". Text compared with these strings must keep that
    // blank.
    std::vector<std::string> out;
    for (const PanelData& p : s.panels[i].listinfo)
    {
        std::string belt;
        if (p.addData)
            if (auto info = ConveyerBeltInfo::Parse(*p.addData)) belt = BeltJson(*info);
        out.push_back(std::string(PanelTypeName(p.paneltype)) + " " + std::to_string(p.defence) + " " +
                      std::to_string(p.value) + " " + belt);
    }
    std::sort(out.begin(), out.end());
    return out;
}

using EditorManagerTest = EditorFixture;

// Every shipped stage shown and written back cell by cell keeps what it holds, and the written record reads back
// equal; a second pass changes nothing.
TEST_F(EditorManagerTest, EveryShippedStageSurvivesLoadAndWriteBack)
{
    // Without this check an empty or misplaced stage folder would let the loop run zero times and
    // the test pass.
    const std::set<int> numbers = ShippedStages();
    ASSERT_FALSE(numbers.empty());
    for (const int n : numbers)
    {
        ed->SetStageNumber(n);
        ASSERT_TRUE(ed->LoadStage()) << n << ": " << ed->LastMessage();
        const Stage shown = ed->CSD; // as loaded, directions filled in
        // Each cell writes itself into CSD here, so the copy in shown has to be taken before this
        // loop.
        for (int i = 0; i < kCellCount; ++i)
            ed->GetEBoard(i)->SaveCopyData();
        const Stage written = ed->CSD;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kCellCount); ++i)
        {
            // Two kinds of records are dropped, both meaning nothing to the board: a plain base under a creator
            // base, and a piece on a cell whose layers let no piece stand.
            std::vector<std::string> expect = Meaning(shown, i);
            // rfind with position 0 is a prefix test, so the creator base is found whatever its
            // defence and value are. The erase that follows matches the whole string, so a plain
            // base with another defence or value would still be expected.
            if (std::count_if(expect.begin(), expect.end(),
                              [](const std::string& m) { return m.rfind("Creator_Empty", 0) == 0; }))
                std::erase(expect, std::string("Default_Full -1 0 "));
            EXPECT_EQ(Meaning(written, i), expect) << "stage " << n << " cell " << i;
            // Piece and colour are dropped together: where the cell can hold no piece, both are
            // expected to be None whatever the file listed.
            const bool holdsPiece = ed->GetEBoard(static_cast<int>(i))->CheckPossbleItem();
            EXPECT_EQ(written.items[i], holdsPiece ? shown.items[i] : ItemType::None) << "stage " << n << " cell " << i;
            EXPECT_EQ(written.colors[i], holdsPiece ? shown.colors[i] : ColorType::None)
                << "stage " << n << " cell " << i;
            EXPECT_EQ(written.DropDirs[i], shown.DropDirs[i]) << "stage " << n << " cell " << i;
        }
        EXPECT_EQ(written.focus, shown.focus) << n;

        const auto text = RecordJson::Write(written);
        ASSERT_TRUE(text) << n;
        auto back = RecordJson::ReadStage(*text);
        ASSERT_TRUE(back) << n;
        Stage expect = written;
        if (!expect.isUseGravity) expect.DropDirs.clear();
        EXPECT_EQ(back.Value().panels, expect.panels) << n;
        EXPECT_EQ(back.Value().items, expect.items) << n;

        // SetStage shows the written record again. The comparison is with written and not with
        // shown, because the first pass may drop records and the second must find nothing more to
        // drop.
        ed->SetStage();
        for (int i = 0; i < kCellCount; ++i)
            ed->GetEBoard(i)->SaveCopyData();
        EXPECT_TRUE(ed->CSD == written) << "stage " << n << " changes on a second pass";
    }
}

TEST_F(EditorManagerTest, FourQuarterTurnsGiveBackEveryShippedStage)
{
    for (const int n : ShippedStages())
    {
        ed->SetStageNumber(n);
        ASSERT_TRUE(ed->LoadStage()) << n;
        const Stage start = ed->CSD;
        ed->RotStage();
        // Validate returns an empty optional for a stage it accepts. A shipped stage that it
        // refuses as it stands is not held to this after the turn, but it must still come back
        // after four turns.
        if (!StageCheck::Validate(start))
        {
            EXPECT_FALSE(StageCheck::Validate(ed->CSD).has_value()) << n << " turned once";
        }
        // One turn was made above, so three more complete the circle.
        for (int k = 0; k < 3; ++k)
            ed->RotStage();
        EXPECT_TRUE(ed->CSD == start) << "stage " << n;
        // The record equals start again at this point, so a difference after these four turns
        // comes from RotStage_Drop alone.
        for (int k = 0; k < 4; ++k)
            ed->RotStage_Drop();
        EXPECT_TRUE(ed->CSD == start) << "stage " << n << " fall directions";
    }
}

TEST_F(EditorManagerTest, AQuarterTurnMovesPartsSidesAndAnchors)
{
    Plain();
    // A cell index is x + 9 * y. Cell 0 at (0, 0) turns to (8, 0), which is 8; cell 1 goes to 17,
    // cell 9 to 7 and cell 10 to 16. The letters follow the new position in the block, so the part
    // that was C on cell 9 becomes A on cell 7.
    ed->GetEBoard(0)->SetPanel_Click(Any(PanelType::Cake_A));  // cells 0, 1, 9, 10
    ed->GetEBoard(30)->SetPanel_Click(P(PanelType::Stele, 1)); // cells 30, 31 across
    ed->CSD.focus = {2};
    ed->CSD.items[2] = ItemType::Bomb;
    ed->RotStage();
    // (x, y) goes to (8 - y, x): the cake's top-left A lands top-right and is now its B part.
    EXPECT_TRUE(Has(8, PanelType::Cake_B));
    EXPECT_TRUE(Has(7, PanelType::Cake_A));
    EXPECT_TRUE(Has(16, PanelType::Cake_C));
    EXPECT_TRUE(Has(17, PanelType::Cake_D));
    // The stele stands upright now, anchored at its new top cell, which carries the shape.
    const int a = EditorManager::RotIdx(30), b = EditorManager::RotIdx(31);
    // Cell 30 is (3, 3) and goes to (5, 3), index 32; cell 31 is (4, 3) and goes to (5, 4), index
    // 41. The smaller index is the upper cell, since a row down adds 9.
    const int top = std::min(a, b), other = std::max(a, b);
    ASSERT_TRUE(Has(top, PanelType::Stele));
    // Layer 0 is the base, so the stele is layer 1. Its shape changes from 1, lying across, to 2,
    // standing upright; the other cell has defence 0 and names the anchor in its value.
    EXPECT_EQ(Layers(top)[1].defence, 2);
    EXPECT_EQ(Layers(top)[1].value, top);
    EXPECT_EQ(Layers(other)[1].defence, 0);
    EXPECT_EQ(Layers(other)[1].value, top);
    // Cell 2 is (2, 0) and turns to (8, 2), index 26, where both the focus and the bomb must
    // arrive.
    EXPECT_EQ(ed->CSD.focus, std::vector<int>{EditorManager::RotIdx(2)});
    EXPECT_EQ(ed->CSD.items[static_cast<std::size_t>(EditorManager::RotIdx(2))], ItemType::Bomb);
    EXPECT_FALSE(StageCheck::Validate(ed->CSD).has_value());
}

TEST_F(EditorManagerTest, FallDirectionsTurnAQuarter)
{
    Plain();
    // A clockwise quarter turns U into R and L into U. List is not a direction, so it must come
    // through unchanged and keep its place in the vector.
    ed->CSD.DropDirs[0] = {DROP_DIR::U, DROP_DIR::List};
    ed->CSD.DropDirs[1] = {DROP_DIR::L};
    ed->RotStage_Drop();
    EXPECT_EQ(ed->CSD.DropDirs[static_cast<std::size_t>(EditorManager::RotIdx(0))],
              (std::vector<DROP_DIR>{DROP_DIR::R, DROP_DIR::List}));
    EXPECT_EQ(ed->CSD.DropDirs[static_cast<std::size_t>(EditorManager::RotIdx(1))], std::vector<DROP_DIR>{DROP_DIR::U});
}

TEST_F(EditorManagerTest, SavingWithoutGravityLeavesDirectionsOutAndReadsBack)
{
    Plain();
    ed->SetStageNumber(7);
    ASSERT_EQ(ed->SaveStage(), EditorManager::SaveResult::Saved) << ed->LastMessage();
    const auto file = data.StageFilePath(7, 0);
    ASSERT_TRUE(file && fs::exists(*file));
    std::ifstream in(*file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("DropDirs"), std::string::npos);
    auto back = RecordJson::ReadStage(text);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back.Value().isUseGravity);
    EXPECT_EQ(back.Value().panels, ed->CSD.panels);
    EXPECT_EQ(ed->CSD.DropDirs.size(), 81u); // the editor keeps its directions for further editing

    // Adding a second direction to one cell is enough to make the next save write a stage that
    // uses gravity, directions included.
    ed->GetEBoard(4)->SetDropDir(ed->m_Palette.Registry().GetDropComp(DROP_DIR::L), true);
    ASSERT_NE(ed->SaveStage(true), EditorManager::SaveResult::Failed);
    std::ifstream in2(*file);
    const std::string text2((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
    auto back2 = RecordJson::ReadStage(text2);
    ASSERT_TRUE(back2);
    EXPECT_TRUE(back2.Value().isUseGravity);
    // L joins the U that the cell already had instead of replacing it, and the order in the list
    // counts in this comparison.
    EXPECT_EQ(back2.Value().DropDirs[4], (std::vector<DROP_DIR>{DROP_DIR::U, DROP_DIR::L}));
}

TEST_F(EditorManagerTest, ARefusedStageIsNotWrittenOverAFileWithoutConfirmation)
{
    ed->SetStageNumber(1);
    ASSERT_TRUE(ed->LoadStage());
    // This first save puts a file in place, so that the refused save below has something it could
    // overwrite.
    ASSERT_EQ(ed->SaveStage(), EditorManager::SaveResult::Saved) << ed->LastMessage();
    const auto file = *data.StageFilePath(1, 0);
    const auto before = fs::file_size(file);

    // Half a cake: the check refuses it.
    ed->GetEBoard(40)->SetPanel(Any(PanelType::Cake_A), true);
    EXPECT_EQ(ed->SaveStage(), EditorManager::SaveResult::NeedsConfirmation);
    EXPECT_NE(ed->LastMessage().find("refuses"), std::string::npos) << ed->LastMessage();
    // The size stands for the content: the extra cake layer makes the written text longer, so an
    // unchanged size shows that the file was left alone.
    EXPECT_EQ(fs::file_size(file), before);
    EXPECT_EQ(ed->SaveStage(true), EditorManager::SaveResult::Saved);
    EXPECT_NE(fs::file_size(file), before);
}

// Save names every fault the checks find, not only the first: each on its own, then all of them together.
TEST_F(EditorManagerTest, SaveListsEveryRefusal)
{
    // make damages the stage in one way, and says is a part of the line that the save must then
    // report.
    struct Case
    {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    // The cases work on separate cells, because the last part of the test applies them all to one
    // board. A case that touched another's cells could hide its fault.
    const std::vector<Case> cases = {
        {"a cake without its other parts", [&] { Cell(10).SetPanel(Any(PanelType::Cake_A), true); },
         "Cake_A without its parts B, C and D"},
        {"a jewel tree part without its first part", [&] { Cell(50).SetPanel(Any(PanelType::JewelTree_B), true); },
         "JewelTree_B without its JewelTree_A"},
        {"a stele whose anchor was removed",
         [&]
         {
             // The click lays the whole stele, and deleting the anchor's layer then leaves the
             // other cells naming cell 60 as their origin.
             ed->SetSelectComp(P(PanelType::Stele, 3));
             ed->PointerDown(60, MouseButton::Left);
             ed->PointerUp(60);
             Cell(60).DeletePanel(P(PanelType::Stele, 3));
         },
         "no stele origin at cell 60"},
        {"a warp entrance without its exit",
         [&]
         {
             Cell(30).SetPanel(P(PanelType::Warp_In), true);
             Cell(31).SetPanel(P(PanelType::Warp_Out), true);
             // The exit gets number 4 while the entrance keeps 0, so neither has a partner. The
             // number is set on the cell itself and reaches CSD through SaveCopyData.
             Cell(31).PanelT_Value = 4;
             Cell(31).SaveCopyData();
         },
         "entrance at cell 30 has no exit numbered 0"},
        {"a goal the board cannot meet",
         [&] {
             ed->CSD.missionInfo.push_back({MissionType::OrderS, MissionKind::Bread, 5});
         },
         "the goal Bread x5 needs a Bread_Block"},
    };
    auto saveSays = [&](const Case& c)
    {
        // The save is confirmed in advance, so the faults do not stop it, and the refusals must be
        // listed all the same.
        EXPECT_NE(ed->SaveStage(true), EditorManager::SaveResult::Failed) << c.name;
        const auto& r = ed->Refusals();
        EXPECT_TRUE(std::any_of(r.begin(), r.end(),
                                [&](const std::string& line) { return line.find(c.says) != std::string::npos; }))
            << c.name << ":\n"
            << ed->LastMessage();
        EXPECT_NE(ed->LastMessage().find(c.says), std::string::npos) << c.name;
    };
    Plain();
    // The undamaged board gives no refusals, so those found later come from the cases.
    ASSERT_EQ(ed->SaveStage(), EditorManager::SaveResult::Saved) << ed->LastMessage();
    EXPECT_TRUE(ed->Refusals().empty());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Plain();
        // The goal case adds straight to missionInfo, so the list is emptied by hand before each
        // case.
        ed->CSD.missionInfo.clear();
        c.make();
        saveSays(c);
    }
    Plain();
    ed->CSD.missionInfo.clear();
    for (const Case& c : cases)
        c.make();
    for (const Case& c : cases)
        saveSays(c);
    // At least one line per case, not exactly one, since a single fault may be reported in several
    // lines.
    EXPECT_GE(ed->Refusals().size(), cases.size());
}

TEST_F(EditorManagerTest, AStageThatDoesNotLoadKeepsTheGrid)
{
    ed->SetStageNumber(2);
    ASSERT_TRUE(ed->LoadStage());
    const Stage shown = ed->CSD;
    ed->SetStageNumber(99999);
    EXPECT_FALSE(ed->LoadStage());
    EXPECT_NE(ed->LastMessage().find("99999"), std::string::npos);
    // Only the record is compared: the failed load must not clear or partly replace the stage on
    // show, although the stage number has already changed.
    EXPECT_TRUE(ed->CSD == shown);
}

TEST_F(EditorManagerTest, NewStageIsShownAndAsksBeforeOverwriting)
{
    ed->SetStageNumber(3);
    ASSERT_EQ(ed->NewStage(), EditorManager::SaveResult::Saved);
    EXPECT_EQ(ed->CSD.panels[40].listinfo[0].paneltype, PanelType::Default_Full);
    EXPECT_EQ(ed->CSD.items[40], ItemType::Normal);
    EXPECT_TRUE(ed->CSD.defaultSpawnLine[4]);
    EXPECT_FALSE(ed->CSD.MysterySpawnLine[4]);
    // The cage makes the saved file differ from a blank stage, so an overwrite by the unconfirmed
    // NewStage could show in the file size, and the grid must visibly lose the cage.
    ed->GetEBoard(0)->SetPanel(P(PanelType::Ice_Cage, 1), true);
    ASSERT_EQ(ed->SaveStage(), EditorManager::SaveResult::Saved);
    const auto size = fs::file_size(*data.StageFilePath(3, 0));
    EXPECT_EQ(ed->NewStage(), EditorManager::SaveResult::NeedsConfirmation);
    EXPECT_EQ(fs::file_size(*data.StageFilePath(3, 0)), size);
    EXPECT_FALSE(Has(0, PanelType::Ice_Cage)); // shown all the same
    EXPECT_EQ(ed->NewStage(true), EditorManager::SaveResult::Saved);
}

TEST_F(EditorManagerTest, RandomStagesAreBlocksOfPlainCells)
{
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        // Fixed seeds give the same number sequence on each run, so the seed in a failure message
        // is enough to repeat it.
        std::mt19937 rng(seed);
        ed->RandomStage(rng);
        int plain = 0;
        for (std::size_t i = 0; i < 81; ++i)
        {
            const auto& l = ed->CSD.panels[i].listinfo;
            // This has to be an ASSERT, because l[0] is read next and an empty list would make
            // that undefined.
            ASSERT_EQ(l.size(), 1u);
            const bool full = l[0].paneltype == PanelType::Default_Full;
            EXPECT_EQ(ed->CSD.items[i], full ? ItemType::Normal : ItemType::None);
            plain += full;
            if (!full) continue;
            // Each plain cell belongs to a block at least 2 x 2: one of its four 2 x 2 squares is all plain.
            const int x = static_cast<int>(i) % 9, y = static_cast<int>(i) / 9;
            auto isFull = [&](int cx, int cy)
            {
                // The bounds come first, so the short circuit keeps a neighbour outside the grid
                // from being used as an index; it counts as not plain.
                return cx >= 0 && cy >= 0 && cx < 9 && cy < 9 &&
                       ed->CSD.panels[static_cast<std::size_t>(cx + 9 * cy)].listinfo[0].paneltype ==
                           PanelType::Default_Full;
            };
            bool inSquare = false;
            // dx and dy pick the top-left corner of a square that contains the cell. For cell 40
            // at (4, 4) the corners are (3, 3), (3, 4), (4, 3) and (4, 4).
            for (int dx : {-1, 0})
                for (int dy : {-1, 0})
                    inSquare = inSquare || (isFull(x + dx, y + dy) && isFull(x + dx + 1, y + dy) &&
                                            isFull(x + dx, y + dy + 1) && isFull(x + dx + 1, y + dy + 1));
            // A block cut by the bottom edge may be a single row; columns never leave the grid.
            EXPECT_TRUE(inSquare || y == 8) << "seed " << seed << " cell " << i;
        }
        EXPECT_GE(plain, 2) << seed;
        EXPECT_TRUE(ed->CSD.appearColor[5]);
    }
}

TEST_F(EditorManagerTest, SpawnToggleViewsKeepBothSets)
{
    Plain();
    // Clears two toggle rows in both sets, and ends with the column set showing, which the next
    // SetToggle relies on.
    for (bool columns : {false, true})
    {
        ed->SetToggleSwitch(columns);
        ed->clickAllCheckToggle(0, false);
        ed->clickAllCheckToggle(7, false);
    }
    ed->SetToggle(0, 2, true); // column 2 of the default row
    ed->SetToggleSwitch(false);
    EXPECT_FALSE(ed->Toggle(0, 2)); // the row set shows
    ed->SetToggle(0, 5, true);      // row 5
    ed->SetToggleSwitch(true);
    EXPECT_TRUE(ed->Toggle(0, 2));
    EXPECT_FALSE(ed->Toggle(0, 5));
    // The column set is showing, so this reaches KeySpawnLine and must leave KeySpawnLineY alone.
    ed->clickAllCheckToggle(static_cast<int>(EditorManager::TOGGLE_TYPE::KEY), true);
    // One call stores both sets, including row 5, which is not on show at this moment.
    ed->ToggleBoxSave();
    EXPECT_TRUE(ed->CSD.defaultSpawnLine[2]);
    EXPECT_TRUE(ed->CSD.defaultSpawnLineY[5]);
    EXPECT_TRUE(ed->CSD.KeySpawnLine[8]);
    EXPECT_FALSE(ed->CSD.KeySpawnLineY[8]);
}

TEST_F(EditorManagerTest, CountsListPiecesBeforePanelsAndSkipPlainOnes)
{
    Plain();
    ed->GetEBoard(0)->SetPanel(P(PanelType::Ice_Cage, 1), true);
    ed->GetEBoard(1)->SetItem(I(ItemType::Bomb, ColorType::RED), true);
    ed->GetEBoard(2)->SetPanel(P(PanelType::Ice_Cage, 2), true);
    // The bomb comes first although a cage sits on a lower cell, and the two cages count as 2
    // under one name despite their different defence.
    EXPECT_EQ(ed->TextInfo(), "Bomb\n<color=yellow>1</color>\nIce_Cage\n<color=yellow>2</color>\n");
}

} // namespace
} // namespace m3::editor::test
