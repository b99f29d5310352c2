/*
 * Drives the tutorial manager through a small JSON book on a 6 x 6 board and checks what the
 * player could see and do. The fixture loads the book and the map, then a test starts a stage with
 * a range of pages, acts through a swap, Next or Skip, and lets the frames run until the board is
 * at rest. A page passes through three states here: open, ending, and replaced by the following
 * page or by an idle manager. Expectations are therefore read in that order, because the page
 * number changes only after the board has settled. One test needs no board and covers the book
 * reader alone.
 */
#include "ui/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoleOverlay.h"
#include "pieces/Item.h"
#include "ui/tutorial/TutorialRig.h"

namespace
{

using m3::StepType;

// Pages of two made-up stages on a 6 x 6 board whose colours never match by themselves; the pages colour the
// cells of the swaps they teach.
constexpr const char* kBook = R"({
  "TutorialItemUnlockStage": [7, 8, 30],
  "List_Tutorial_Target": [{"Stage": 7, "Page": 1, "Index": 0, "Obj": "HUD/C_Item1"}],
  "List_TutoInfo": [
    {"m_Stage": 7, "m_Page": 0, "m_TextTableIndex": 500,
     "List_MaskBoard": [{"coordinate": [1, 1], "touch": true, "focus": true}, {"coordinate": [2, 1], "touch": true},
                        {"coordinate": [3, 1], "addPos": [4, 6], "addSize": [10, 20]}],
     "List_Paint": [{"coordinate": [1, 1], "color": "BLUE"}, {"coordinate": [2, 1], "color": "RED"},
                    {"coordinate": [1, 0], "color": "RED"}, {"coordinate": [1, 2], "color": "RED"}],
     "List_Seed": ["GREEN", "GREEN", "YELLOW"]},
    {"m_Stage": 7, "m_Page": 1, "m_TextTableIndex": 501, "CharacterPosition": "Left", "m_ArrowBottom": true,
     "List_MaskTarget": [{"type": "ThreeMatch", "index": 0, "arrow": true, "bound": [100, 100]}]},
    {"m_Stage": 7, "m_Page": 2, "m_TextTableIndex": 502, "m_MaskAll": true},
    {"m_Stage": 9, "m_Page": 0, "m_TextTableIndex": 503,
     "List_MaskBoard": [{"coordinate": [1, 1], "touch": true}, {"coordinate": [2, 1], "touch": true},
                        {"coordinate": [3, 1], "touch": true}],
     "List_Paint": [{"coordinate": [1, 1], "color": "BLUE"}, {"coordinate": [2, 1], "color": "RED"},
                    {"coordinate": [1, 0], "color": "RED"}, {"coordinate": [1, 2], "color": "RED"}]},
    {"m_Stage": 9, "m_Page": 1, "m_TextTableIndex": 504}
  ]
})";

// The colour at (x, y) is entry (x + y) mod 4 of G, Y, O, P, so neighbours in a row or column
// differ. For example (3, 1) gives 4 mod 4 = 0, which is G. The map holds neither red nor blue, so
// the pieces a page paints in those colours can only match each other.
constexpr const char* kMap = "G Y O P G Y\n"
                             "Y O P G Y O\n"
                             "O P G Y O P\n"
                             "P G Y O P G\n"
                             "G Y O P G Y\n"
                             "Y O P G Y O\n";

// Fixture for the tests that need a board. Google Test builds a new one for each test, so skipped
// pages, unlocked boosters and counted sounds do not carry over from one test to another.
class Tutorial : public test::TutorialRig
{
protected:
    void SetUp() override
    {
        // The rig's own set-up comes first because the lines below already use its manager and its
        // board harness.
        TutorialRig::SetUp();
        auto book = m3::ReadTutorialBook(kBook);
        ASSERT_TRUE(book) << book.Error();
        // The book is handed over before a test can call Tutorial_Start, which picks its pages
        // from it. The test that needs other pages replaces the book with a further SetBook.
        tut->SetBook(book.Value());
        ASSERT_TRUE(h.StartMap(kMap));
    }
};

// A book with a misspelt key or name must fail as a whole rather than load with a default in its
// place, and the error must lead the writer to the spot.
TEST(TutorialBook, UnknownKeysAndNamesAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* text;
        // A piece of text the error has to contain: the offending key, or the list with a
        // zero-based index. In the list [3, "x"] the number is accepted and the error names entry
        // [1].
        const char* where;
    };
    const Case cases[] = {
        {R"({"List_TutoInfo": [{"m_Stage": 1, "m_Pgae": 0}]})", "m_Pgae"},
        {R"({"List_TutoInfo": [{"m_Stage": 1, "CharacterPosition": "Up"}]})", "CharacterPosition"},
        {R"({"List_TutoInfo": [{"m_Stage": 1, "List_Seed": ["PINK"]}]})", "List_Seed[0]"},
        {R"({"List_TutoInfo": [{"List_MaskBoard": [{"coordinate": [1, 1], "tuch": true}]}]})", "tuch"},
        {R"({"TutorialItemUnlockStage": [3, "x"]})", "TutorialItemUnlockStage[1]"},
        {R"({"Pages": []})", "Pages"},
        {R"({"List_TutoInfo": )", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        auto book = m3::ReadTutorialBook(c.text);
        // The ASSERT leaves the test if the reader accepted the text, so Error() on the next line
        // is read only after a failure.
        ASSERT_FALSE(book);
        EXPECT_NE(book.Error().find(c.where), std::string::npos) << book.Error();
    }
    auto good = m3::ReadTutorialBook(kBook);
    ASSERT_TRUE(good) << good.Error();
    EXPECT_EQ(good.Value().List_TutoInfo.size(), 5u);
    // The first page lists three cells, but (3, 1) has no touch flag, so two are counted.
    EXPECT_EQ(good.Value().List_TutoInfo[0].TouchCount(), 2);
    EXPECT_EQ(good.Value().List_TutoInfo[1].CharacterPosition, m3::TutorialCharacterPosition::Left);
}

TEST_F(Tutorial, StartPicksTheStagesPagesInRangeAndUnlocksItsBoosterEvenWithoutPages)
{
    // The unlock list is [7, 8, 30] and a booster's slot is the position of its stage in it: stage
    // 8 is slot 1, stage 7 is slot 0. The false result only says that no page was found; the
    // unlocking and the save still happen.
    EXPECT_FALSE(tut->Tutorial_Start(8, 0, 10)) << "stage 8 has no page";
    EXPECT_FALSE(services.covers[1]) << "its booster is unlocked all the same";
    EXPECT_GE(services.saves, 1);
    EXPECT_FALSE(hud->CashItemCovered(1));
    EXPECT_TRUE(hud->CashItemCovered(0));

    ASSERT_TRUE(tut->Tutorial_Start(7, 1, 10));
    EXPECT_EQ(Page(), 1) << "from the first page in range";
    // Slot 0 opens although this start leaves out page 0, so unlocking depends on the stage and
    // not on the range of pages.
    EXPECT_FALSE(services.covers[0]);
    EXPECT_TRUE(tut->isTutorial());
    tut->OnClick_Skip();
    ASSERT_TRUE(tut->Tutorial_Start(7, 0, 10));
    EXPECT_EQ(Page(), 0);
}

TEST_F(Tutorial, OnlyTheSwapOfThePagesTouchCellsPasses)
{
    ASSERT_TRUE(tut->Tutorial_Start(7, 0, 10));
    struct Case
    {
        int ax, ay, bx, by;
        bool pass;
    };
    // The two touch cells pass in either order. A pair with just one of them is refused, as with
    // (1, 1) and (1, 2). Cell (3, 1) is in the page's list and has a hole, yet it is no touch
    // cell, so (2, 1) and (3, 1) are refused too.
    const Case cases[] = {{1, 1, 2, 1, true},  {2, 1, 1, 1, true},  {1, 1, 1, 2, false},
                          {2, 1, 3, 1, false}, {4, 4, 4, 5, false}, {3, 1, 3, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(tut->TrySwitchingApply(h.ItemAt(c.ax, c.ay), h.ItemAt(c.bx, c.by)), c.pass)
            << c.ax << "," << c.ay << " - " << c.bx << "," << c.by;
    // A refused swap changes nothing: no move is spent and the page stays.
    const int moves = h.Match().m_CSD.limit_Move;
    h.Swap(1, 1, 1, 2);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(h.Match().m_CSD.limit_Move, moves);
    EXPECT_EQ(Page(), 0);

    tut->OnClick_Skip();
    ASSERT_TRUE(tut->Tutorial_Start(7, 1, 10)); // page 1: display targets only
    ASSERT_EQ(Page(), 1);
    EXPECT_FALSE(tut->TrySwitchingApply(h.ItemAt(1, 1), h.ItemAt(2, 1))) << "a page without cells allows no swap";
}

TEST_F(Tutorial, TheTaughtSwapEndsThePageAndTheNextShowsOnceTheBoardSettles)
{
    ASSERT_TRUE(tut->Tutorial_Start(7, 0, 10));
    EXPECT_TRUE(tut->FingerShown());
    EXPECT_EQ(tut->TouchedCountLeft(), 2);
    const int moves = h.Match().m_CSD.limit_Move;
    // The page painted (1, 0), (2, 1) and (1, 2) red and (1, 1) blue. The swap brings the red of
    // (2, 1) to (1, 1), which completes three reds in column 1.
    h.Swap(1, 1, 2, 1);
    // The ending state has to be caught before the wait for the board: once it settles, the next
    // page is open and the finger and move checks would no longer describe the page that was
    // taught.
    ASSERT_TRUE(h.RunUntil([&] { return tut->PageEnding(); }, 120)) << h.DumpBoard();
    EXPECT_FALSE(tut->FingerShown());
    EXPECT_EQ(h.Match().m_CSD.limit_Move, moves - 1);
    ASSERT_TRUE(Settled()) << h.DumpBoard();
    EXPECT_EQ(Page(), 1);
    EXPECT_TRUE(tut->isTutorial());
    // The rig's texts read as "t" followed by the table index, so this is the text of index 501,
    // named by page 1.
    EXPECT_EQ(tut->TalkText(), "t501");
}

TEST_F(Tutorial, ASwapOfTwoOfThreeTouchCellsEndsTheWholeTutorial)
{
    ASSERT_TRUE(tut->Tutorial_Start(9, 0, 10));
    EXPECT_EQ(tut->TouchedCountLeft(), 3);
    // The paint is that of stage 7, so the swap does match, but it uses two of the three touch
    // cells. Page 1 of stage 9 exists and is still not shown: a page left with an untouched cell
    // closes the tutorial instead of moving on.
    h.Swap(1, 1, 2, 1);
    ASSERT_TRUE(h.RunUntil([&] { return !tut->isTutorial(); }, 300)) << h.DumpBoard();
    EXPECT_FALSE(tut->RootShown());
    EXPECT_EQ(tut->CurrentIndex(), 0);
}

TEST_F(Tutorial, ButtonsFollowThePageCountThePlaceAndTheTouchCells)
{
    struct Case
    {
        const char* name;
        int pages;   // pages of the tutorial
        int shown;   // which of them is shown (0-based)
        bool touch;  // the shown page has touch cells
        bool noSkip; // m_DisableSkipBtn
        bool next;   // Next shown
        float nextX;
        int nextText;
        bool skip;
        float skipX;
    };
    // The last page wins over everything: Next alone, centred, with text 93, even if the page has
    // touch cells. Earlier pages use text 91. Without a swap, Next and Skip stand side by side at
    // 120 and -120, and Next moves to 0 when Skip is disabled. A page with a swap offers Skip
    // alone; if that is disabled, Next appears so that a button remains.
    const Case cases[] = {
        {"a single page", 1, 0, true, false, true, 0.0f, 93, false, 0.0f},
        {"the last page", 3, 2, false, false, true, 0.0f, 93, false, 0.0f},
        {"no swap", 3, 0, false, false, true, 120.0f, 91, true, -120.0f},
        {"no swap, no skip", 3, 0, false, true, true, 0.0f, 91, false, 0.0f},
        {"a swap", 3, 0, true, false, false, 0.0f, 0, true, 0.0f},
        {"a swap, no skip", 3, 0, true, true, true, 0.0f, 91, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<m3::TutorialInfo> pages(static_cast<std::size_t>(c.pages));
        for (int i = 0; i < c.pages; ++i)
        {
            m3::TutorialInfo& p = pages[static_cast<std::size_t>(i)];
            p.m_Stage = 20;
            p.m_Page = i;
            p.m_TextTableIndex = 600 + i;
            p.m_DisableSkipBtn = c.noSkip;
            // Two cells with the touch flag set, (0, 0) and (1, 0), make the page count as one
            // that teaches a swap.
            if (c.touch) p.List_MaskBoard = {{true, {0, 0}, {}, {}, false}, {true, {1, 0}, {}, {}, false}};
        }
        m3::TutorialBook book;
        book.List_TutoInfo = pages;
        tut->SetBook(book);
        // The lower end of the range is the page under test, so it opens directly. With three
        // pages and shown = 2 the manager starts on the last one, without going through the
        // others.
        ASSERT_TRUE(tut->Tutorial_Start(20, c.shown, 10));
        EXPECT_EQ(tut->NextShown(), c.next);
        // Position and text are compared only for a button that is shown; the zeros in the table
        // for a hidden one are fillers.
        if (c.next)
        {
            EXPECT_FLOAT_EQ(tut->NextX(), c.nextX);
            EXPECT_EQ(tut->NextText(), "t" + std::to_string(c.nextText));
        }
        EXPECT_EQ(tut->SkipShown(), c.skip);
        if (c.skip)
        {
            EXPECT_FLOAT_EQ(tut->SkipX(), c.skipX);
        }
        tut->OnClick_Skip();
    }
}

TEST_F(Tutorial, NextOnAPageWithoutASwapShowsTheFollowingPage)
{
    // On a page that still waits for its swap, Next gives the tutorial up.
    ASSERT_TRUE(tut->Tutorial_Start(7, 0, 10));
    tut->OnClick_Next();
    ASSERT_TRUE(h.RunUntil([&] { return !tut->isTutorial(); }, 120));

    ASSERT_TRUE(tut->Tutorial_Start(7, 1, 10));
    ASSERT_EQ(Page(), 1);
    EXPECT_TRUE(tut->ArrowShown());
    // Without a swap to wait for, the page goes into its ending state within the call itself,
    // while the following page still needs the board to be at rest.
    tut->OnClick_Next();
    EXPECT_TRUE(tut->PageEnding());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Page(), 2);
    EXPECT_FALSE(tut->ArrowShown()) << "the arrow belongs to the page that had it";
    tut->OnClick_Next();
    ASSERT_TRUE(h.RunUntil([&] { return !tut->isTutorial(); }, 120));
    EXPECT_FALSE(tut->RootShown());
}

TEST_F(Tutorial, SkipAndTheBackKeyLeaveTheManagerIdle)
{
    for (int way = 0; way < 2; ++way)
    {
        SCOPED_TRACE(way == 0 ? "Skip" : "back key");
        ASSERT_TRUE(tut->Tutorial_Start(7, 0, 10));
        if (way == 0)
            tut->OnClick_Skip();
        else
            static_cast<m3::ITutorialManager*>(tut)->OnClick_Skip(); // what the window manager's back key calls
        EXPECT_FALSE(tut->isTutorial());
        EXPECT_FALSE(tut->RootShown());
        EXPECT_FALSE(tut->FingerShown());
        EXPECT_TRUE(tut->HoleRects().empty());
        EXPECT_EQ(tut->CurrentIndex(), 0);
        EXPECT_EQ(tut->CurrentPage(), nullptr);
        // The sound list grows over both rounds, so the count is 1 after the first and 2 after the
        // second: one click sound for each way out.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play_click"), way + 1);
    }
}

TEST_F(Tutorial, HolesAndTouchPointsLandOnTheirCells)
{
    ASSERT_TRUE(tut->Tutorial_Start(7, 0, 10));
    const std::vector<eng::Rect> holes = tut->HoleRects();
    ASSERT_EQ(holes.size(), 3u);
    // Holes come in the order of the page's cell list. Only the first two are compared with the
    // plain cell here, since the third is shifted and enlarged.
    const std::array<std::array<int, 2>, 2> cells{{{1, 1}, {2, 1}}};
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const eng::Rect& r = holes[i];
        EXPECT_FLOAT_EQ(r.w, 69.5f);
        const eng::Vec3 centre = tut->LayerToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0.0f});
        const eng::Vec3 cell = h.Cell(cells[i][0], cells[i][1])->GetObject().WorldPosition();
        EXPECT_NEAR(centre.x, cell.x, 1e-3f) << i;
        EXPECT_NEAR(centre.y, cell.y, 1e-3f) << i;
        // Drawn where the canvas puts the cell: the layer sits in the dark layer's space accordingly.
        const eng::Object& rootObj = *tut->Layer()->Parent();
        const eng::Vec2 onScreen = eng::Canvas::Of(rootObj)->WorldToLocal(rootObj, {cell.x, cell.y});
        const eng::Vec3 drawn = tut->LayerToRoot({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0.0f});
        EXPECT_NEAR(drawn.x, onScreen.x, 0.05f) << i;
        EXPECT_NEAR(drawn.y, onScreen.y, 0.05f) << i;
        // The touch point sits on the hole's upper middle... its corner x + half a cell, corner y.
        EXPECT_FLOAT_EQ(tut->TouchPoints()[i].x, r.x + 34.75f);
        EXPECT_FLOAT_EQ(tut->TouchPoints()[i].y, r.y);
    }
    // The third cell's hole is moved by addPos (+y down) and grown by addSize.
    const eng::Vec3 third = h.Cell(3, 1)->GetObject().WorldPosition();
    // The page gives addPos (4, 6) and addSize (10, 20). Taking 4 off x and adding 6 to y undoes
    // the shift, because y points up in the layer, and leads back to the cell's lower left corner,
    // 0.36 from its centre. Growth leaves that corner in place: the width becomes 69.5 + 10 = 79.5
    // and the height 69.5 + 20 = 89.5.
    const eng::Vec3 corner = tut->LayerToWorld({holes[2].x - 4.0f, holes[2].y + 6.0f, 0.0f});
    EXPECT_NEAR(corner.x, third.x - 0.36f, 1e-3f);
    EXPECT_NEAR(corner.y, third.y - 0.36f, 1e-3f);
    EXPECT_FLOAT_EQ(holes[2].w, 79.5f);
    EXPECT_FLOAT_EQ(holes[2].h, 89.5f);

    // The dark layer lets a press through in a hole and nowhere else.
    const eng::HoleOverlay* shade = tut->Layer()->Parent()->Get<eng::HoleOverlay>();
    ASSERT_NE(shade, nullptr);
    ASSERT_EQ(shade->Holes().size(), 3u);

    tut->OnClick_Skip();
    ASSERT_TRUE(tut->Tutorial_Start(7, 2, 10));
    ASSERT_EQ(Page(), 2);
    // Page 2 lists no cells; its m_MaskAll flag alone opens the holes, 6 x 6 = 36.
    EXPECT_EQ(tut->HoleRects().size(), 36u) << "every used cell of the 6 x 6 board";
}

TEST_F(Tutorial, APageSeedsTheNextSpawnsAndFocusesItsPieces)
{
    ASSERT_TRUE(tut->Tutorial_Start(7, 0, 10));
    // Held by reference, so the check after the swap sees the seed list as the refill left it and
    // not a copy from the start of the page.
    const m3::PlayContext& ctx = h.Match().Ctx();
    EXPECT_TRUE(ctx.IsTutorialSeed);
    EXPECT_EQ(ctx.ListSeed,
              (std::vector<m3::ColorType>{m3::ColorType::GREEN, m3::ColorType::GREEN, m3::ColorType::YELLOW}));
    EXPECT_TRUE(h.Match().m_IsFocus);
    // The coloured cells make the taught swap a match, and nothing matched before it.
    EXPECT_EQ(h.ItemAt(1, 1)->m_Color, m3::ColorType::BLUE);
    EXPECT_EQ(h.ItemAt(2, 1)->m_Color, m3::ColorType::RED);
    h.Swap(1, 1, 2, 1);
    ASSERT_TRUE(Settled()) << h.DumpBoard();
    EXPECT_TRUE(ctx.ListSeed.empty() || ctx.ListSeed.size() < 3u) << "the seeds were spent by the refill";
}

TEST_F(Tutorial, LeavingTheStageMidPageLeavesTheManagerIdle)
{
    ASSERT_TRUE(tut->Tutorial_Start(7, 1, 10));
    tut->OnClick_Next();
    ASSERT_TRUE(Settled());
    // Page 2 is reached first so that the index has moved on from its start; otherwise the check
    // for 0 after leaving would prove nothing.
    ASSERT_EQ(Page(), 2);
    hud->EndUI(); // the stage screen goes
    EXPECT_FALSE(tut->isTutorial());
    EXPECT_FALSE(tut->RootShown());
    EXPECT_EQ(tut->CurrentIndex(), 0);
    // The screen is opened again before the next start, so the test covers leaving a stage and
    // coming back with the same manager.
    hud->StartUI();
    ASSERT_TRUE(tut->Tutorial_Start(7, 0, 10));
    EXPECT_EQ(Page(), 0) << "the next start begins at its first page";
}

} // namespace
