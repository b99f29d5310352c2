/*
 * Drives the editor through pointer, button and wheel events and checks the panels and belts they
 * leave in the stage. A press starts a drag, entering cells extends it and a release ends it;
 * belts are joined into a chain from the path of the drag. Wheel events act on the cell last
 * entered, so tests call PointerEnter before Wheel. The direction helpers that compare two cell
 * indexes are tested on their own, without an editor.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "stage/ConveyerBeltInfo.h"

namespace m3::editor::test
{
namespace
{

using Dir = ConveyerBeltDir;
using Type = ConveyerBeltType;
using EditorInputTest = EditorFixture;

// Returns the first belt record that can be parsed. If there is none, the test is marked as failed
// but goes on with a default record, so a mismatch reported afterwards may be only a consequence.
ConveyerBeltInfo Belt(const Stage& s, int i)
{
    for (const PanelData& p : s.panels[static_cast<std::size_t>(i)].listinfo)
        if (p.paneltype == PanelType::ConveyerBelt && p.addData)
            if (auto info = ConveyerBeltInfo::Parse(*p.addData)) return *info;
    ADD_FAILURE() << "no belt record at cell " << i;
    return {};
}

// The two direction functions agree on direct neighbours but not in general: from 8 to 9 one
// compares columns (8 to 0, so Left) while the other gives Bottom. Neither result proves that
// cells touch; that takes IsArroundBoard, which is false for 40 and 58, two rows apart.
TEST(EditorDirections, SidesBetweenCells)
{
    struct Case
    {
        int c, o;
        Dir other, around;
        bool adjacent;
    } cases[] = {
        {40, 41, Dir::Right, Dir::Right, true},    {40, 39, Dir::Left, Dir::Left, true},
        {40, 31, Dir::Top, Dir::Top, true},        {40, 49, Dir::Bottom, Dir::Bottom, true},
        {40, 30, Dir::Left, Dir::Left, false}, // diagonal: the column decides
        {8, 9, Dir::Left, Dir::Bottom, false}, // end of a row and start of the next are no neighbours
        {40, 58, Dir::Bottom, Dir::Bottom, false},
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(GeDirOtherBoard(k.c, k.o), k.other) << k.c << "->" << k.o;
        EXPECT_EQ(GetArroundDir(k.c, k.o), k.around) << k.c << "->" << k.o;
        EXPECT_EQ(IsArroundBoard(k.c, k.o), k.adjacent) << k.c << "->" << k.o;
    }
}

TEST_F(EditorInputTest, DragPaintsRemovesAndRepeatsWithTheMiddleButton)
{
    Plain();
    ed->SetSelectComp(P(PanelType::Ice_Cage, 1));
    // The press itself already paints cell 0; the loop then only has to enter 1 to 4.
    ed->PointerDown(0, MouseButton::Left);
    for (int i = 1; i < 5; ++i)
        ed->PointerEnter(i);
    ed->PointerUp(4);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Has(i, PanelType::Ice_Cage)) << i;
    EXPECT_FALSE(Has(5, PanelType::Ice_Cage));

    // Entering without a button held paints nothing.
    ed->PointerEnter(5);
    EXPECT_FALSE(Has(5, PanelType::Ice_Cage));

    // The right button removes along the drag in the same way, starting with the pressed cell, so
    // 1 and 2 lose their cage and 0 keeps it.
    ed->PointerDown(1, MouseButton::Right);
    ed->PointerEnter(2);
    ed->PointerUp(2);
    EXPECT_TRUE(Has(0, PanelType::Ice_Cage));
    EXPECT_FALSE(Has(1, PanelType::Ice_Cage));
    EXPECT_FALSE(Has(2, PanelType::Ice_Cage));

    // The middle button repeats the last button's action: here removing.
    ed->PointerDown(3, MouseButton::Middle);
    EXPECT_TRUE(Has(3, PanelType::Ice_Cage)); // the press itself does nothing
    ed->PointerEnter(4);
    ed->PointerUp(4);
    EXPECT_FALSE(Has(4, PanelType::Ice_Cage));
    EXPECT_TRUE(Has(3, PanelType::Ice_Cage));
}

TEST_F(EditorInputTest, AReleaseOffTheGridEndsTheDragAndFastDragsLeaveNoGaps)
{
    Plain();
    ed->SetSelectComp(P(PanelType::Lolly_Cage, 1));
    ed->PointerDown(9, MouseButton::Left);
    ed->PointerEnter(13); // skipped 10..12
    // -1 stands for a release outside the grid. It must end the drag like any other release, or
    // entering 14 below would go on painting.
    ed->PointerUp(-1);
    for (int i = 9; i <= 13; ++i)
        EXPECT_TRUE(Has(i, PanelType::Lolly_Cage)) << i;
    ed->PointerEnter(14);
    EXPECT_FALSE(Has(14, PanelType::Lolly_Cage)); // no sticky painting
    EXPECT_TRUE(ed->DragPath().empty());

    ed->PointerDown(30, MouseButton::Left);
    // From row 3, column 3 to row 5, column 5: the gap is filled through 31 and 32, then down
    // through 41 to 50. Cell 39 would be part of a path that went down first.
    ed->PointerEnter(50); // two columns right, two rows down: columns first, then rows
    ed->PointerUp(50);
    for (int i : {30, 31, 32, 41, 50})
        EXPECT_TRUE(Has(i, PanelType::Lolly_Cage)) << i;
    EXPECT_FALSE(Has(39, PanelType::Lolly_Cage));
}

// On release the path becomes a chain: the first cell is Start, the last End, the others Mid, and
// all carry the index of the first cell. Each cell's sides point to its neighbours on the path. In
// the L, 19 is entered from 10 above and left towards 20, giving Top and Right. The free ends
// default to Left for Start and Right for End.
TEST_F(EditorInputTest, BeltLaying)
{
    struct Case
    {
        const char* what;
        std::vector<int> path;
        std::vector<std::pair<int, ConveyerBeltInfo>> want; // cell and its record afterwards
    };
    // What a lone belt cell holds: its index stays 0 and is not set to the cell's own number, 40.
    const ConveyerBeltInfo fresh{Type::Start, Dir::Left, Dir::Left, 0};
    // In the closing case the end, 10, lies directly left of the start, 11. The default free
    // sides, Right and Left, already face each other, so both ends become Mid without any turning.
    const Case cases[] = {
        {"straight three",
         {10, 11, 12},
         {{10, {Type::Start, Dir::Left, Dir::Right, 10}},
          {11, {Type::Mid, Dir::Left, Dir::Right, 10}},
          {12, {Type::End, Dir::Left, Dir::Right, 10}}}},
        {"L of three",
         {10, 19, 20},
         {{10, {Type::Start, Dir::Left, Dir::Bottom, 10}},
          {19, {Type::Mid, Dir::Top, Dir::Right, 10}},
          {20, {Type::End, Dir::Left, Dir::Right, 10}}}},
        {"a path ending left of its start closes",
         {11, 12, 21, 20, 19, 10},
         {{11, {Type::Mid, Dir::Left, Dir::Right, 11}}, {10, {Type::Mid, Dir::Bottom, Dir::Right, 11}}}},
        {"a single cell lays no chain", {40}, {{40, fresh}}},
    };
    for (const Case& c : cases)
    {
        Plain();
        ed->SetSelectComp(P(PanelType::ConveyerBelt, 1));
        ed->PointerDown(c.path[0], MouseButton::Left);
        for (std::size_t k = 1; k < c.path.size(); ++k)
            ed->PointerEnter(c.path[k]);
        ed->PointerUp(c.path.back());
        for (const auto& [cell, info] : c.want)
        {
            const ConveyerBeltInfo got = Belt(ed->CSD, cell);
            EXPECT_EQ(got.Type, info.Type) << c.what << " cell " << cell;
            EXPECT_EQ(got.Dir_In, info.Dir_In) << c.what << " cell " << cell;
            EXPECT_EQ(got.Dir_Out, info.Dir_Out) << c.what << " cell " << cell;
            EXPECT_EQ(got.WaropIndex, info.WaropIndex) << c.what << " cell " << cell;
            // The marker image appears only on cells with a free end, which includes a single
            // unchained belt.
            EXPECT_EQ(Cell(cell).PanelUn_Img_Sub.shown, info.Type != Type::Mid) << c.what << " cell " << cell;
        }
    }
}

TEST_F(EditorInputTest, TheLShapeEndMarkerAndCornerSprite)
{
    Plain();
    ed->SetSelectComp(P(PanelType::ConveyerBelt, 1));
    ed->PointerDown(10, MouseButton::Left);
    ed->PointerEnter(19);
    ed->PointerEnter(20);
    ed->PointerUp(20);
    // Cell 19 is entered from the top and left to the right, so its sides are not opposite each
    // other and it needs the corner image.
    EXPECT_EQ(Cell(19).beltSprite, BeltSprite::Corner);
    EXPECT_EQ(Cell(11).beltSprite, BeltSprite::Straight); // untouched neighbour: not a belt
    EXPECT_EQ(Cell(20).PanelUn_Img_Sub.x, 70);            // the right side
    EXPECT_EQ(Cell(10).PanelUn_Img_Sub.x, 10);            // the start's free side is the left
}

// Here the free sides start as Left on 10 and Right on 19, so the release leaves the ring open.
// Both ends must be turned, 10 to Bottom and 19 to Top, before they meet and all four cells become
// Mid. Turning belts works without control, unlike the wheel on warps.
TEST_F(EditorInputTest, ASquareRingClosesWhenTheWheelTurnsItsEndsToFaceEachOther)
{
    Plain();
    ed->SetSelectComp(P(PanelType::ConveyerBelt, 1));
    // 10 -> 11 -> 20 -> 19: the end (19) lies below the start (10).
    ed->PointerDown(10, MouseButton::Left);
    for (int c : {11, 20, 19})
        ed->PointerEnter(c);
    ed->PointerUp(19);
    ASSERT_EQ(Belt(ed->CSD, 10).Type, Type::Start);
    ASSERT_EQ(Belt(ed->CSD, 19).Type, Type::End);
    // Start's free side Left -> Bottom: wheel up turns backwards (Left, Bottom).
    ed->PointerEnter(10);
    ed->Wheel(10, 1);
    // Leaving 10 before entering 19 hands the wheel over to the other end.
    ed->PointerExit(10);
    EXPECT_EQ(Belt(ed->CSD, 10).Dir_In, Dir::Bottom);
    // End's free side Right -> Top: wheel up once (Right, Top).
    ed->PointerEnter(19);
    ed->Wheel(19, 1);
    for (int c : {10, 11, 20, 19})
    {
        EXPECT_EQ(Belt(ed->CSD, c).Type, Type::Mid) << c;
        EXPECT_FALSE(Cell(c).PanelUn_Img_Sub.shown) << c;
    }
    // A middle cell ignores the wheel.
    const auto before = ed->CSD;
    ed->Wheel(19, -1);
    EXPECT_TRUE(ed->CSD == before);
}

TEST_F(EditorInputTest, WheelOnWarpsNeedsControlAndStopsAtZero)
{
    Plain();
    ed->GetEBoard(5)->SetPanel(P(PanelType::Warp_In, 1), true);
    ed->PointerEnter(5);
    struct Step
    {
        bool ctrl;
        float delta;
        // The value expected after the step, carried over from the steps before: 0, 1, 2, 1, 0,
        // then still 0 since it never goes negative. A delta of 0 changes nothing.
        int value;
    } steps[] = {{false, 1, 0}, {true, 1, 1}, {true, 1, 2}, {true, -1, 1}, {true, -1, 0}, {true, -1, 0}, {true, 0, 0}};
    for (const Step& s : steps)
    {
        ed->isControl = s.ctrl;
        ed->Wheel(5, s.delta);
        EXPECT_EQ(ed->CSD.panels[5].listinfo.back().value, s.value);
    }
    // The wheel only acts on the cell the pointer is over.
    ed->PointerExit(5);
    ed->Wheel(5, 1);
    EXPECT_EQ(ed->CSD.panels[5].listinfo.back().value, 0);
}

TEST_F(EditorInputTest, ADeletedBeltLeavesNoRecordForTheNextOne)
{
    Plain();
    ed->SetSelectComp(P(PanelType::ConveyerBelt, 1));
    ed->PointerDown(10, MouseButton::Left);
    ed->PointerEnter(11);
    ed->PointerUp(11);
    ed->PointerDown(11, MouseButton::Right); // removes the end cell's belt
    ed->PointerUp(11);
    EXPECT_FALSE(Has(11, PanelType::ConveyerBelt));
    // As the end of the chain, this cell held type End and index 10. Both must return to their
    // starting values, or a belt painted here later would begin with the old chain's data.
    EXPECT_EQ(Cell(11).m_ConveyerBeltInfo.Type, Type::Start);
    EXPECT_EQ(Cell(11).m_ConveyerBeltInfo.WaropIndex, 0);
    // A belt record written by the editor reads back as what it was.
    const ConveyerBeltInfo info{Type::Mid, Dir::Top, Dir::Bottom, 42};
    const auto back = ConveyerBeltInfo::Parse(BeltJson(info));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Type, info.Type);
    EXPECT_EQ(back->Dir_In, info.Dir_In);
    EXPECT_EQ(back->Dir_Out, info.Dir_Out);
    EXPECT_EQ(back->WaropIndex, 42);
}

} // namespace
} // namespace m3::editor::test
