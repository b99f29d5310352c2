#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/scene/SpriteRenderer.h"
#include "pieces/Item.h"
#include "stage/DataManager.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::ItemType;
using m3::LiveKind;

m3::Stage StageFile(int number)
{
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/Data/Stage/" + std::to_string(number) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
    EXPECT_TRUE(stage.Ok()) << "stage " << number;
    return stage.Ok() ? stage.Value() : m3::Stage{};
}

// What must hold whenever the board waits for the player.
::testing::AssertionResult BoardIsSound(test::PlayHarness& h)
{
    m3::MatchManager& mm = h.Match();
    std::set<const m3::Item*> inCells;
    std::map<LiveKind, int> kinds;
    for (Board* b : mm.m_ListBoard)
    {
        if (b->IsBusy())
            return ::testing::AssertionFailure() << "cell " << b->Index() << " still busy\n" << h.DumpBoard();
        if (!b->FindMatchesAround().empty())
            return ::testing::AssertionFailure() << "a match left at cell " << b->Index() << "\n" << h.DumpBoard();
        const m3::Item* i = b->GetItem();
        if (!i) continue;
        if (!inCells.insert(i).second) return ::testing::AssertionFailure() << "a piece in two cells";
        if (i->m_Board != b)
            return ::testing::AssertionFailure() << "cell " << b->Index() << "'s piece links elsewhere";
        switch (i->m_ItemType)
        {
        case ItemType::Donut:
            ++kinds[LiveKind::Donut];
            break;
        case ItemType::Spiral:
            ++kinds[LiveKind::Spiral];
            break;
        case ItemType::TimeBomb:
            ++kinds[LiveKind::TimeBomb];
            break;
        case ItemType::Mystery:
            ++kinds[LiveKind::Mystery];
            break;
        case ItemType::Chameleon:
            ++kinds[LiveKind::Chameleon];
            break;
        case ItemType::Key:
            ++kinds[LiveKind::Key];
            break;
        case ItemType::JellyBear:
            ++kinds[LiveKind::JellyBear];
            break;
        default:
            break;
        }
    }
    // Every live piece object stands in exactly one cell: none is lost, none is left over.
    for (eng::Object* o : h.Scene().Objects())
    {
        if (!o || o->Destroyed() || !o->ActiveInHierarchy()) continue;
        const m3::Item* i = o->Get<m3::Item>();
        // A hidden piece in no cell is on its way back to the pool (a landed butterfly's flying copy).
        const bool returning = i && i->m_SpriteRender && &i->m_SpriteRender->GetObject() != o &&
                               !i->m_SpriteRender->GetObject().ActiveSelf();
        if (i && !inCells.count(i) && !returning)
            return ::testing::AssertionFailure() << "a live piece " << o->Name() << " in no cell\n" << h.DumpBoard();
    }
    auto& ctx = m3::PlayContext::For(h.Scene());
    for (LiveKind k : {LiveKind::Donut, LiveKind::Spiral, LiveKind::TimeBomb, LiveKind::Mystery, LiveKind::Chameleon,
                       LiveKind::Key, LiveKind::JellyBear})
        if (ctx.LiveCount(k) != kinds[k])
            return ::testing::AssertionFailure() << "live count " << static_cast<int>(k) << " is " << ctx.LiveCount(k)
                                                 << ", the board holds " << kinds[k];
    return ::testing::AssertionSuccess();
}

TEST(Autoplay, LongRunsOnTheShippedStagesKeepTheBoardSound)
{
    for (int number = 1; number <= 10; ++number)
        for (std::uint32_t seed : {11u, 12u})
        {
            test::PlayHarness h({.seed = seed});
            m3::Stage stage = StageFile(number);
            stage.limit_Move = 500;
            for (auto& goal : stage.missionInfo)
                goal.count = 9999; // play on: no clear
            ASSERT_TRUE(h.StartStage(stage)) << "stage " << number;
            int moves = 0;
            for (; moves < 25; ++moves)
            {
                ASSERT_TRUE(BoardIsSound(h)) << "stage " << number << " seed " << seed << " move " << moves;
                if (!h.Match().PlayHintMove()) break;
                ASSERT_TRUE(
                    h.RunUntil([&] { return h.InWait() || h.Match().m_MatchState == m3::MatchState::GameFail; }, 1200))
                    << "stage " << number << " seed " << seed << " move " << moves;
                if (!h.InWait()) break;
            }
            EXPECT_EQ(moves, 25) << "stage " << number << " seed " << seed << " ran out of moves\n" << h.DumpBoard();
            EXPECT_EQ(h.Match().m_CSD.limit_Move, 500 - 25);
            EXPECT_GT(h.Match().GameScore, 0);
        }
}

// Two rainbows side by side with no plain piece beside them: the hint search starts only from pieces that can
// match, so it finds nothing, but the pair combines, so the board does not shuffle either; autoplay must play that
// pair rather than wait for ever.
TEST(Autoplay, PlaysAPairThatOnlyCombinesWhenTheHintFindsNothing)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.StartMap("Rainbow:- Rainbow:-\n"));
    m3::SQR_DIR dir = m3::SQR_DIR::NONE;
    ASSERT_TRUE(h.Match().GetHintBoard(dir).empty());
    ASSERT_FALSE(h.Match().ShufflingCheck());
    ASSERT_TRUE(h.Match().PlayHintMove());
    EXPECT_TRUE(
        h.RunUntil([&] { return h.ItemAt(0, 0) == nullptr || h.ItemAt(0, 0)->m_ItemType != ItemType::Rainbow; }, 300));
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame)
{
    std::string boards[2];
    int scores[2] = {0, 0};
    for (int run = 0; run < 2; ++run)
    {
        test::PlayHarness h({.seed = 5});
        m3::Stage stage = StageFile(3);
        for (auto& goal : stage.missionInfo)
            goal.count = 9999;
        ASSERT_TRUE(h.StartStage(stage));
        for (int moves = 0; moves < 10 && h.Match().PlayHintMove(); ++moves)
            ASSERT_TRUE(h.RunUntil([&] { return h.InWait(); }, 1200));
        boards[run] = h.DumpBoard();
        scores[run] = h.Match().GameScore;
    }
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_EQ(scores[0], scores[1]);
}

} // namespace
