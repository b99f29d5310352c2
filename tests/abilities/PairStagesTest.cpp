#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "pieces/Item.h"
#include "stage/DataManager.h"
#include "stage/ItemType.h"
#include "support/PlayHarness.h"

namespace
{

// The folder of stages made to try each pair of specials in a window; each lays its pair on (4, 4) and (5, 4).
const std::string kFolder = std::string(M3_SOURCE_DIR) + "/tests/fixtures/pairs";

struct PairStage
{
    int number = 0;
    std::string a;
    std::string b;
};

std::vector<PairStage> ListedPairs()
{
    std::vector<PairStage> pairs;
    std::ifstream in(kFolder + "/pairs.txt");
    for (std::string line; std::getline(in, line);)
    {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        PairStage p;
        row >> p.number >> p.a >> p.b;
        pairs.push_back(p);
    }
    return pairs;
}

// Every listed stage still loads and lays the pair it names, and the swap spends one move, scores, and leaves the
// board at rest with no cell busy; a stage the format no longer reads fails here, not in front of a tester.
TEST(PairStages, EachStageLaysItsPairAndTheSwapFiresIt)
{
    const std::vector<PairStage> pairs = ListedPairs();
    ASSERT_FALSE(pairs.empty());
    for (const PairStage& p : pairs)
    {
        SCOPED_TRACE("stage " + std::to_string(p.number) + ": " + p.a + " + " + p.b);
        std::ifstream in(kFolder + "/Data/Stage/" + std::to_string(p.number) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
        ASSERT_TRUE(stage.Ok());

        test::PlayHarness h;
        ASSERT_TRUE(h.StartStage(stage.Value()));
        m3::Item* a = h.ItemAt(4, 4);
        m3::Item* b = h.ItemAt(5, 4);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(m3::ItemTypeName(a->m_ItemType), p.a);
        EXPECT_EQ(m3::ItemTypeName(b->m_ItemType), p.b);
        const int moves = h.Match().m_CSD.limit_Move;

        m3::PlayContext& ctx = m3::PlayContext::For(h.Scene());
        ctx.Swap_A = a;
        ctx.Swap_B = b;
        h.Swap(4, 4, 5, 4);
        h.Step();
        ASSERT_TRUE(h.RunUntil([&] { return !h.Match().isSwitching && h.InWait(); }, 3600));

        EXPECT_EQ(h.Match().m_CSD.limit_Move, moves - 1);
        EXPECT_GT(h.Match().GameScore, 0);
        for (m3::Board* cell : h.Match().m_ListBoard)
            EXPECT_FALSE(cell->IsBusy()) << "cell " << cell->Index() << "\n" << h.DumpBoard();
    }
}

} // namespace
