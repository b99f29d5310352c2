#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Item;

// A 3 × 3 board of plain pieces around (1, 1); the cell right of the centre row holds a caged piece.
constexpr const char* kMap = "R G B . .\n"
                             "Y P R{Ice_Cage} . .\n"
                             "G B Y . .\n";

class Gesture : public ::testing::Test
{
protected:
    test::PlayHarness h;
    std::vector<std::pair<Item*, Item*>> swaps;

    void SetUp() override
    {
        ASSERT_TRUE(h.LoadMap(kMap));
        h.Match().onSwitching = [this](Item* a, Item* b) { swaps.emplace_back(a, b); };
    }
    // A UI test that reports a UI element over cell (x, y) only (the harness's screen points are world points).
    std::function<bool(eng::Vec2)> UiOver(int x, int y)
    {
        const eng::Vec3 c = h.Cell(x, y)->GetBoardPos();
        return [c](eng::Vec2 p) { return std::abs(p.x - c.x) < 0.3f && std::abs(p.y - c.y) < 0.3f; };
    }
};

TEST_F(Gesture, DragFromThePressedPieceDecidesTheSwap)
{
    struct Case
    {
        std::string name;
        std::vector<std::pair<int, int>> path; // cells the pressed pointer moves onto after pressing (1, 1)
        bool swapped;
        std::pair<int, int> partner;
    };
    const std::vector<Case> cases = {
        {"up", {{1, 0}}, true, {1, 0}},
        {"down", {{1, 2}}, true, {1, 2}},
        {"left", {{0, 1}}, true, {0, 1}},
        {"diagonal", {{0, 0}}, false, {}},
        {"diagonal then a neighbour", {{0, 0}, {1, 0}}, false, {}},
        {"neighbour then a third piece", {{1, 0}, {2, 0}}, true, {1, 0}},
        {"off the board", {{5, 5}}, false, {}},
    };
    for (const Case& c : cases)
    {
        swaps.clear();
        h.Press(1, 1);
        for (auto [x, y] : c.path)
        {
            if (x >= 5)
                h.MoveWorld({-10.0f, -10.0f});
            else
                h.MoveTo(x, y);
        }
        h.Release(1, 1);
        if (c.swapped)
        {
            ASSERT_EQ(swaps.size(), 1u) << c.name;
            EXPECT_EQ(swaps[0].first, h.ItemAt(1, 1)) << c.name;
            EXPECT_EQ(swaps[0].second, h.ItemAt(c.partner.first, c.partner.second)) << c.name;
            auto& ctx = m3::PlayContext::For(h.Scene());
            EXPECT_TRUE(ctx.Swap_A.Is(h.ItemAt(1, 1))) << c.name;
            EXPECT_TRUE(ctx.Swap_B.Is(swaps[0].second)) << c.name;
        }
        else
        {
            EXPECT_TRUE(swaps.empty()) << c.name;
        }
    }
}

// A press armed in Switching and released after the touch state changed leaves no gesture behind: a later press
// that begins elsewhere never swaps the first piece.
TEST_F(Gesture, EachPressStartsFromACleanGesture)
{
    m3::MatchManager& mm = h.Match();
    h.Press(1, 1);
    mm.SetTouchState(m3::TouchState::NotTouch);
    h.Release(1, 1);
    h.Press(0, 2);
    mm.SetTouchState(m3::TouchState::Switching);
    h.MoveTo(1, 0); // a neighbour of the first press, not of this one
    h.Release(1, 0);
    EXPECT_TRUE(swaps.empty());
    auto& ctx = m3::PlayContext::For(h.Scene());
    EXPECT_FALSE(ctx.SwitchStart);
    EXPECT_FALSE(ctx.touch_A);
}

TEST_F(Gesture, ARefusedSwapOrAClosedGateRequestsNothing)
{
    struct Case
    {
        std::string name;
        std::function<void()> close;
        std::function<void()> open;
        std::pair<int, int> target;
    };
    m3::MatchManager& mm = h.Match();
    const auto over = [this](int x, int y) { return UiOver(x, y); };
    const std::vector<Case> cases = {
        {"onto a caged piece", [] {}, [] {}, {2, 1}},
        {"pieces falling",
         [&] { mm.m_StepType = m3::StepType::Matching; },
         [&] { mm.m_StepType = m3::StepType::Wait; },
         {1, 0}},
        {"before play",
         [&] { mm.m_MatchState = m3::MatchState::PrepareGame; },
         [&] { mm.m_MatchState = m3::MatchState::Playing; },
         {1, 0}},
        {"over the interface",
         [&] { h.Engine().Pointer().SetUiTest([](eng::Vec2) { return true; }); },
         [&] { h.Engine().Pointer().SetUiTest({}); },
         {1, 0}},
        {"onto a piece under the interface",
         [&] { h.Engine().Pointer().SetUiTest(over(1, 0)); },
         [&] { h.Engine().Pointer().SetUiTest({}); },
         {1, 0}},
        {"touches locked",
         [&] { mm.m_TouchState = m3::TouchState::NotTouch; },
         [&] { mm.m_TouchState = m3::TouchState::Switching; },
         {1, 0}},
        {"a swap running", [&] { mm.isSwitching = true; }, [&] { mm.isSwitching = false; }, {1, 0}},
    };
    for (const Case& c : cases)
    {
        swaps.clear();
        c.close();
        h.Press(1, 1);
        h.MoveTo(c.target.first, c.target.second);
        h.Release(1, 1);
        c.open();
        EXPECT_TRUE(swaps.empty()) << c.name;
    }
    // The same drag with the gate open swaps, so the cases above failed for their own reason.
    h.Press(1, 1);
    h.MoveTo(1, 0);
    h.Release(1, 1);
    EXPECT_EQ(swaps.size(), 1u);
}

TEST_F(Gesture, PressesInATutorialIgnoreTheInterfaceButNotTheStep)
{
    // The pressed piece lies in a hole of the tutorial's shade; the piece it is dragged onto lies under it.
    h.Ui().tutorial = true;
    h.Engine().Pointer().SetUiTest(UiOver(1, 0));
    h.Press(1, 1);
    h.MoveTo(1, 0);
    h.Release(1, 1);
    EXPECT_EQ(swaps.size(), 1u);

    swaps.clear();
    h.Match().m_StepType = m3::StepType::Matching;
    h.Press(1, 1);
    h.MoveTo(1, 0);
    h.Release(1, 1);
    EXPECT_TRUE(swaps.empty());
}

TEST_F(Gesture, EveryAcceptedPressIsAnnouncedAndABoosterPressAimsAtTheCell)
{
    int clicks = 0;
    m3::PlayContext::For(h.Scene()).OnClickItem.Subscribe([&](Item*) { ++clicks; });
    h.Match().m_TouchState = m3::TouchState::CashItemUse;
    h.Press(0, 2);
    h.Release(0, 2);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(h.Ui().cashItemCells.size(), 1u);
    EXPECT_EQ(h.Ui().cashItemCells[0], h.Cell(0, 2));
    EXPECT_TRUE(swaps.empty());
}

TEST_F(Gesture, APieceDestroyedMidPressLeavesNoDanglingTouch)
{
    h.Press(1, 1);
    auto& ctx = m3::PlayContext::For(h.Scene());
    ASSERT_TRUE(ctx.touch_A.Is(h.ItemAt(1, 1)));
    h.Cell(1, 1)->ItemDestroy();
    EXPECT_FALSE(ctx.touch_A);
    h.MoveTo(1, 0);
    h.Release(1, 0);
    EXPECT_TRUE(swaps.empty());
}

} // namespace
