/*
 * Checks what painting and removing panels, pieces, drop directions and the focus mark does to the
 * cells of a stage. Each test starts from Plain(), acts through the boards that Cell() returns,
 * and compares the records then held in ed->CSD. Cells are numbered row by row, nine to a row, so
 * index + 1 is the cell to the right and index + 9 the one below. A cell's records are listed
 * bottom first, with the base at index 0.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "stage/StageCheck.h"

namespace m3::editor::test
{
namespace
{

using EBoardTest = EditorFixture;

// Each row paints twice on cell 40, and the second paint decides what survives. A record's place
// in the stack follows from its kind, not from the order of painting: Jam painted after Ice_Cage
// still ends up between the base and the cage.
TEST_F(EBoardTest, PlacementRulesPerKind)
{
    struct Case
    {
        const char* what;
        PanelType first; // painted before (Default_Full = nothing more)
        PanelType paint;
        std::vector<PanelType> layers; // the cell's records afterwards, bottom first
        // None covers two situations: the panel leaves no room for a piece, or there was none to
        // begin with. A cage painted on a hole restores the base but brings no piece back.
        ItemType piece;
    } cases[] = {
        {"cage on a plain cell keeps the piece",
         PanelType::Default_Full,
         PanelType::Ice_Cage,
         {PanelType::Default_Full, PanelType::Ice_Cage},
         ItemType::Normal},
        {"cage on a hole makes a plain cell, piece stays none",
         PanelType::Default_Empty,
         PanelType::Ice_Cage,
         {PanelType::Default_Full, PanelType::Ice_Cage},
         ItemType::None},
        {"a block forbids the piece",
         PanelType::Default_Full,
         PanelType::Fixed_Block,
         {PanelType::Default_Full, PanelType::Fixed_Block},
         ItemType::None},
        {"a creator clears block, floor and piece",
         PanelType::Bread_Block,
         PanelType::Creator_Food,
         {PanelType::Default_Full, PanelType::Creator_Food},
         ItemType::None},
        {"a creator clears the stele",
         PanelType::Stele,
         PanelType::Creator_Key,
         {PanelType::Default_Full, PanelType::Creator_Key},
         ItemType::None},
        {"jam goes under a cage",
         PanelType::Ice_Cage,
         PanelType::Jam,
         {PanelType::Default_Full, PanelType::Jam, PanelType::Ice_Cage},
         ItemType::Normal},
        {"a floor is refused where goals cannot be",
         PanelType::IceCream_Creator,
         PanelType::Wafer_floor,
         {PanelType::Default_Full, PanelType::IceCream_Creator},
         ItemType::None},
        {"a floor on a creator-only cell makes it plain first",
         PanelType::Creator_Empty,
         PanelType::Wafer_floor,
         {PanelType::Default_Full, PanelType::Wafer_floor},
         ItemType::None},
        {"a cake clears the cover and the marker",
         PanelType::Lolly_Cage,
         PanelType::Cake_B,
         {PanelType::Default_Full, PanelType::Cake_B},
         ItemType::None},
        {"Creator_Empty clears everything",
         PanelType::Jam,
         PanelType::Creator_Empty,
         {PanelType::Creator_Empty},
         ItemType::None},
        {"a hole clears everything",
         PanelType::Ice_Cage,
         PanelType::Default_Empty,
         {PanelType::Default_Empty},
         ItemType::None},
    };
    for (const Case& c : cases)
    {
        // Without this reset, records left by the previous row would still be in cell 40 and alter
        // the outcome.
        Plain();
        EBoard& cell = Cell(40);
        if (c.first != PanelType::Default_Full) cell.SetPanel(Any(c.first), true);
        cell.SetPanel(Any(c.paint), true);
        // Only kinds are compared, because Any() picks an entry without regard to its strength.
        std::vector<PanelType> got;
        for (const PanelData& p : Layers(40))
            got.push_back(p.paneltype);
        // EXPECT lets the remaining rows run after a mismatch, and the row's text tells which one
        // failed.
        EXPECT_EQ(got, c.layers) << c.what;
        EXPECT_EQ(ed->CSD.items[40], c.piece) << c.what;
    }
}

TEST_F(EBoardTest, CakesAndJewelTreesPlaceTheirFourPartsInsideTheGrid)
{
    Plain();
    // The clicked cell is the anchor: part A lands on 0, B on its right (1), C below (9) and D
    // diagonally (10).
    Cell(0).SetPanel_Click(P(PanelType::Cake_A, 4));
    EXPECT_TRUE(Has(0, PanelType::Cake_A));
    EXPECT_TRUE(Has(1, PanelType::Cake_B));
    EXPECT_TRUE(Has(9, PanelType::Cake_C));
    EXPECT_TRUE(Has(10, PanelType::Cake_D));
    // The strength given to the anchor reaches the other parts too, checked here on the one
    // farthest away.
    EXPECT_EQ(Layers(10)[1].defence, 4);

    // Cell 9 already holds Cake_C from the click above, so the checks below ask for the JewelTree
    // kinds and not for an untouched cell. The part below the anchor still fits, at 8 + 9 = 17.
    Cell(8).SetPanel_Click(P(PanelType::JewelTree_A, 2)); // column 8: the right half would leave the grid
    EXPECT_TRUE(Has(8, PanelType::JewelTree_A));
    EXPECT_TRUE(Has(17, PanelType::JewelTree_C));
    EXPECT_FALSE(Has(9, PanelType::JewelTree_B)); // the next row's first cell is not "right of" column 8
    EXPECT_FALSE(Has(18, PanelType::JewelTree_D));

    // Unlike a stele, a cake that does not fit completely is still placed with the parts that do.
    Cell(80).SetPanel_Click(P(PanelType::Cake_A, 3)); // bottom-right corner: only the anchor part fits
    EXPECT_TRUE(Has(80, PanelType::Cake_A));
}

TEST_F(EBoardTest, StelesFitOrPlaceNothing)
{
    Plain();
    EXPECT_TRUE(Cell(7).GetSteleBoads(4).empty()); // 3 wide at column 7
    EXPECT_TRUE(Cell(8).GetSteleBoads(1).empty());
    EXPECT_TRUE(Cell(72).GetSteleBoads(2).empty()); // bottom row
    // Cell 0 has the whole grid to its right and below, so the empty result comes from the number
    // 6 and not from the position.
    EXPECT_TRUE(Cell(0).GetSteleBoads(6).empty());
    // The same shape as at cell 7, one column further left: columns 6 to 8 over two rows give six
    // cells.
    EXPECT_EQ(Cell(6).GetSteleBoads(4).size(), 6u);

    Cell(10).SetPanel_Click(P(PanelType::Stele, 3));
    for (int i : {10, 11, 19, 20})
    {
        // ASSERT stops the test here because the next lines index record 1, which a cell with only
        // its base does not have.
        ASSERT_TRUE(Has(i, PanelType::Stele)) << i;
        // Every covered cell stores the anchor's index, 10, as its value, while only the anchor
        // keeps the stele's number in defence. The other cells hold 0 there.
        EXPECT_EQ(Layers(i)[1].value, 10) << i;
        EXPECT_EQ(Layers(i)[1].defence, i == 10 ? 3 : 0) << i;
    }
    // An empty optional means the check has no complaint, so a stele spread over four cells forms
    // a valid stage.
    EXPECT_FALSE(StageCheck::Validate(ed->CSD).has_value());
    // Overlapping the first stele: nothing at all.
    Cell(2).SetPanel_Click(P(PanelType::Stele, 5));
    // Cells 2 and 3 are free themselves, since the first stele covers 10, 11, 19 and 20. One
    // blocked cell is enough to refuse the whole shape.
    EXPECT_FALSE(Has(2, PanelType::Stele));
    EXPECT_FALSE(Has(3, PanelType::Stele));
}

TEST_F(EBoardTest, RemovalByTheSelectedKind)
{
    Plain();
    const Comp* full = P(PanelType::Default_Full, -1);
    const Comp* hole = P(PanelType::Default_Empty, -1);
    // Gives the cell a direction beyond the default U, so that the check after the deletion can
    // show that it is lost.
    Cell(5).SetDropDir(ed->m_Palette.Registry().GetDropComp(DROP_DIR::L), true);
    Cell(5).DeletePanel(full);
    // The full record is compared here, so leftovers in defence, value or the extra data would
    // also show up.
    const std::vector<PanelData> hole1{PanelData{PanelType::Default_Empty, -1, 0, std::nullopt}};
    EXPECT_EQ(Layers(5), hole1);
    EXPECT_EQ(ed->CSD.items[5], ItemType::None);
    EXPECT_EQ(ed->CSD.DropDirs[5], std::vector<DROP_DIR>{DROP_DIR::U}); // the arrows went with it

    // The reverse step: deleting with the hole selected turns the hole back into a plain cell with
    // a random plain piece.
    Cell(5).DeletePanel(hole);
    EXPECT_EQ(Layers(5)[0].paneltype, PanelType::Default_Full);
    EXPECT_EQ(ed->CSD.items[5], ItemType::Normal);
    EXPECT_EQ(ed->CSD.colors[5], ColorType::Rnd);

    // A block removed brings a random plain piece back; the selected kind decides what goes, not the cell.
    Cell(6).SetPanel(P(PanelType::Cracker, 2), true);
    Cell(6).DeletePanel(P(PanelType::Ice_Cage, 1)); // a cover: the cracker stays
    EXPECT_TRUE(Has(6, PanelType::Cracker));
    // Fixed_Block removes the Cracker although kind and strength both differ (1 against 2): the
    // selection names the sort of panel to remove, not the exact record.
    Cell(6).DeletePanel(P(PanelType::Fixed_Block, 1));
    EXPECT_FALSE(Has(6, PanelType::Cracker));
    EXPECT_EQ(ed->CSD.items[6], ItemType::Normal);
}

// Deleting takes two stages. Without control, a special piece falls back to a random plain one;
// with control held, the cell ends up with neither piece nor colour.
TEST_F(EBoardTest, DeletingAPieceWithControlLeavesTheCellEmpty)
{
    Plain();
    Cell(3).SetItem(I(ItemType::Bomb, ColorType::RED), true);
    EXPECT_EQ(ed->CSD.items[3], ItemType::Bomb);
    Cell(3).DeleteItem(nullptr);
    EXPECT_EQ(ed->CSD.items[3], ItemType::Normal);
    EXPECT_EQ(ed->CSD.colors[3], ColorType::Rnd);
    ed->isControl = true;
    Cell(3).DeleteItem(nullptr);
    EXPECT_EQ(ed->CSD.items[3], ItemType::None);
    EXPECT_EQ(ed->CSD.colors[3], ColorType::None);
}

// Stacks several layers on one cell and checks that each keeps its own strength and value. A
// change to one layer must not drop or reorder the others.
TEST_F(EBoardTest, WriteBackOfEachLayer)
{
    Plain();
    EBoard& c = Cell(30);
    c.SetPanel_Click(P(PanelType::Stele, 1));
    c.SetPanel(P(PanelType::Stele_Hide, 2), true);
    c.SetPanel(P(PanelType::Ice_Cage, 2), true);
    c.SetPanel(P(PanelType::Warp_Out, 1), true);
    // Set on the board after the warp is placed, this number must end up in the Warp_Out record
    // only; the covers below it keep value 0.
    c.PanelT_Value = 7;
    c.SetDropDir(ed->m_Palette.Registry().GetDropComp(DROP_DIR::L), false);
    c.SetDropDir(ed->m_Palette.Registry().GetDropComp(DROP_DIR::List), true);
    c.SetEtc(ed->m_Palette.Registry().GetEtcComp(EtcType::Focus));
    // The stele's value is 30 because the clicked cell is its own anchor.
    const std::vector<PanelData> want{{PanelType::Default_Full, -1, 0, std::nullopt},
                                      {PanelType::Stele, 1, 30, std::nullopt},
                                      {PanelType::Stele_Hide, 2, 0, std::nullopt},
                                      {PanelType::Ice_Cage, 2, 0, std::nullopt},
                                      {PanelType::Warp_Out, 1, 7, std::nullopt}};
    EXPECT_EQ(Layers(30), want);
    // Directions add up: the plain stage's U stays.
    EXPECT_EQ(ed->CSD.DropDirs[30], (std::vector<DROP_DIR>{DROP_DIR::U, DROP_DIR::L, DROP_DIR::List}));
    EXPECT_EQ(ed->CSD.focus, std::vector<int>{30});
    // Setting the focus a second time must not add the index again, or the single delete below
    // would leave one behind.
    c.SetEtc(ed->m_Palette.Registry().GetEtcComp(EtcType::Focus));
    EXPECT_EQ(ed->CSD.focus, std::vector<int>{30}); // once only
    c.DeleteEtc(ed->m_Palette.Registry().GetEtcComp(EtcType::Focus));
    EXPECT_TRUE(ed->CSD.focus.empty());
}

} // namespace
} // namespace m3::editor::test
