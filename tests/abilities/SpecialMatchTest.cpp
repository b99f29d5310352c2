#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "board/Ref.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ItemType;

bool Settled(test::PlayHarness& h) { return !h.Match().isSwitching && h.InWait(); }

// The swap as the touch gesture makes it: it names the two pieces the combinations read.
void GestureSwap(test::PlayHarness& h, int ax, int ay, int bx, int by)
{
    m3::PlayContext& ctx = m3::PlayContext::For(h.Scene());
    ctx.Swap_A = h.ItemAt(ax, ay);
    ctx.Swap_B = h.ItemAt(bx, by);
    h.Swap(ax, ay, bx, by);
}

int PieceCount(test::PlayHarness& h)
{
    return static_cast<int>(std::count_if(h.Match().m_ListBoard.begin(), h.Match().m_ListBoard.end(),
                                          [](const m3::Board* b) { return b->GetItem() != nullptr; }));
}

TEST(SpecialMatch, LineMadeByAMatchShootsItsColumnWhenMatchedAgain)
{
    // A closed board (nothing spawns), so every piece that leaves is accounted for.
    m3::Stage stage = test::StageFromMap("Y G B G Y\n"
                                         "G B Y B G\n"
                                         "R R G R B\n"
                                         "B R R Y G\n"
                                         "G B R G B\n");
    stage.defaultSpawnLine.fill(false);
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(stage));

    // Four reds in a row leave a vertical line piece where the red went.
    h.Swap(2, 2, 2, 3);
    ASSERT_TRUE(h.RunUntil([&] { return Settled(h); }, 900)) << h.DumpBoard();
    const m3::Item* line = h.ItemAt(2, 2);
    ASSERT_TRUE(line && line->m_ItemType == ItemType::Line_Y && line->m_Color == m3::ColorType::RED) << h.DumpBoard();
    EXPECT_EQ(h.Sound().Count("line"), 0);
    const m3::Ref<m3::Item> above[] = {h.ItemAt(2, 0), h.ItemAt(2, 1)};
    ASSERT_TRUE(above[0] && above[1]) << h.DumpBoard();
    const int before = PieceCount(h);

    // Matched again with two reds below it: the line bursts with its shot up the column, which takes the two
    // pieces above it too. Without the shot they would only fall.
    h.Swap(1, 3, 2, 3);
    ASSERT_TRUE(h.RunUntil([&] { return Settled(h); }, 900)) << h.DumpBoard();
    EXPECT_EQ(h.Sound().Count("line"), 1);
    EXPECT_FALSE(above[0] || above[1]) << "both burst\n" << h.DumpBoard();
    EXPECT_EQ(PieceCount(h), before - 3 - 2) << h.DumpBoard();
    for (const m3::Board* cell : h.Match().m_ListBoard)
        EXPECT_FALSE(cell->IsItemBrusting || cell->IsPanelBrusting || cell->PanelBrustingCount != 0)
            << cell->X << "," << cell->Y << ": every burst completed";
}

// Every pair of specials swapped on the real board resolves: both pieces go, every burst completes and the
// turn comes back to the player, also for the pairs whose own combination is still to come.
TEST(SpecialMatch, EverySwappedPairResolvesAndTheBoardSettles)
{
    const char* pairs[][2] = {
        {"Line_X:R", "Line_Y:B"},       {"Line_C:G", "Line_X:R"},
        {"Line_C:Y", "Line_C:B"},       {"Bomb:R", "Line_X:B"},
        {"Bomb:G", "Line_C:Y"},         {"Bomb:B", "Bomb:R"},
        {"Rainbow:-", "Bomb:G"},        {"Rainbow:-", "R"},
        {"Rainbow:-", "Rainbow:-"},     {"Ghost:R", "Donut:-"},
        {"Butterfly:B", "Butterfly:Y"}, {"Line_Y:R", "Butterfly:G"},
        {"Bomb:Y", "Butterfly:R"},      {"Rainbow:-", "Butterfly:B"},
        {"Rainbow:-", "Line_Y:G"},      {"Line_X:P", "Bomb:O"},
    };
    for (const auto& pair : pairs)
    {
        const std::string name = std::string(pair[0]) + " + " + pair[1];
        m3::Stage stage = test::StageFromMap("Y G B G Y\n"
                                             "G " +
                                             std::string(pair[0]) + " " + pair[1] +
                                             " B G\n"
                                             "B Y R Y R\n"
                                             "R B G R B\n");
        stage.defaultSpawnLine.fill(false);
        test::PlayHarness h;
        ASSERT_TRUE(h.StartStage(stage)) << name;
        const m3::Ref<m3::Item> a = h.ItemAt(1, 1);
        const m3::Ref<m3::Item> b = h.ItemAt(2, 1);
        ASSERT_TRUE(a && b) << name << "\n" << h.DumpBoard();
        GestureSwap(h, 1, 1, 2, 1);
        // A nearly empty closed board may leave no move: the stage then ends in its fail step, also at rest.
        ASSERT_TRUE(h.RunUntil(
            [&]
            {
                return !h.Match().isSwitching && !h.Match().SpecialEffect &&
                       (h.InWait() || h.Match().m_StepType == m3::StepType::Fail);
            },
            1800))
            << name;
        EXPECT_FALSE(a || b) << name << ": both pieces burst\n" << h.DumpBoard();
        for (const m3::Board* cell : h.Match().m_ListBoard)
            EXPECT_FALSE(cell->IsItemBrusting || cell->IsPanelBrusting || cell->IsDropAnim)
                << name << " " << cell->X << "," << cell->Y;
    }
}

} // namespace

namespace
{

// Autoplay, scripts and tests ask for a swap without the touch gesture; the pair the combinations read must be
// the one asked for, not whatever the last gesture left.
TEST(SpecialMatch, ASwapRequestNamesThePairTheCombinationsRead)
{
    m3::Stage stage = test::StageFromMap("R G B\n"
                                         "G B R\n"
                                         "B R G\n");
    test::PlayHarness h;
    ASSERT_TRUE(h.StartStage(stage));
    ASSERT_TRUE(h.RunUntil([&] { return Settled(h); }, 900)) << h.DumpBoard();
    m3::PlayContext& ctx = m3::PlayContext::For(h.Scene());
    m3::Item* a = h.ItemAt(0, 0);
    m3::Item* b = h.ItemAt(1, 0);
    ASSERT_TRUE(a && b);
    ctx.Swap_A = h.ItemAt(2, 2); // left over from an earlier gesture
    ctx.Swap_B = h.ItemAt(2, 1);
    h.Swap(0, 0, 1, 0);
    EXPECT_TRUE(ctx.Swap_A.Is(a));
    EXPECT_TRUE(ctx.Swap_B.Is(b));
}

} // namespace

#include "pieces/BombItem.h"
#include "pieces/ItemManager.h"
#include "pieces/LineXItem.h"

namespace
{

// The game's own piece templates carry the specials' parts: a line piece and a bomb find their glow.
TEST(SpecialMatch, TheGamesSpecialTemplatesCarryTheirParts)
{
    test::PlayHarness h;
    int checked = 0;
    for (const m3::ItemObj& row : h.Items().List_Item)
    {
        if (row.m_ItemType == m3::ItemType::Line_X)
        {
            const auto* line = row.m_ItemObj->Get<m3::LineXItem>();
            ASSERT_NE(line, nullptr);
            EXPECT_NE(line->Light, nullptr);
            ++checked;
        }
        if (row.m_ItemType == m3::ItemType::Bomb)
        {
            const auto* bomb = row.m_ItemObj->Get<m3::BombItem>();
            ASSERT_NE(bomb, nullptr);
            EXPECT_NE(bomb->Light, nullptr);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

} // namespace

#include <map>

#include "abilities/AbilityManager.h"

namespace
{

// The goals each swapped pair reports on the real board: every special piece that goes reports its own kind
// once, the piece that ran the combination also the combination's kind. Bomb + bomb counts once, from the running
// bomb: one Bomb and one Bomb_Bomb, the released partner reports nothing.
TEST(SpecialMatch, EachPairReportsItsGoalKindsOnce)
{
    using K = m3::MissionKind;
    struct Case
    {
        const char* a;
        const char* b;
        std::map<K, int> expected; // the pair's own kinds; others (the struck plain pieces) are not counted here
    };
    const Case cases[] = {
        {"Line_X:R", "Line_Y:B", {{K::Line, 2}, {K::Line_Line, 1}}},
        {"Line_C:G", "Line_X:R", {{K::Cross, 1}, {K::Cross_Line, 1}, {K::Line, 1}}},
        {"Bomb:R", "Line_X:B", {{K::Bomb, 1}, {K::Bomb_Line, 1}, {K::Line, 1}}},
        {"Bomb:G", "Line_C:Y", {{K::Bomb, 1}, {K::Bomb_Cross, 1}, {K::Cross, 1}}},
        {"Bomb:B", "Bomb:R", {{K::Bomb, 1}, {K::Bomb_Bomb, 1}}},
        {"Rainbow:-", "Rainbow:-", {{K::Rainbow, 2}, {K::Rainbow_Rainbow, 1}}},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.a) + " + " + c.b;
        m3::Stage stage = test::StageFromMap("Y G B G Y\n"
                                             "G " +
                                             std::string(c.a) + " " + c.b +
                                             " B G\n"
                                             "B Y R Y R\n"
                                             "R B G R B\n");
        stage.defaultSpawnLine.fill(false);
        test::PlayHarness h;
        ASSERT_TRUE(h.StartStage(stage)) << name;
        std::map<K, int> reported;
        h.Play().abilities->missionApply = [&](eng::Object&, m3::MissionType type, K kind)
        {
            if (type == m3::MissionType::OrderS) ++reported[kind];
        };
        GestureSwap(h, 1, 1, 2, 1);
        ASSERT_TRUE(
            h.RunUntil([&] { return !h.Match().isSwitching && !h.Match().SpecialEffect && h.InWait(); }, 1800) ||
            h.Match().m_StepType == m3::StepType::Fail)
            << name;
        for (const auto& [kind, count] : c.expected)
            EXPECT_EQ(reported[kind], count) << name << ": kind " << static_cast<int>(kind);
    }
}

} // namespace
