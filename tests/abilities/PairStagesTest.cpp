#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "pieces/Item.h"
#include "stage/ColorType.h"
#include "stage/DataManager.h"
#include "stage/ItemType.h"
#include "support/PlayHarness.h"

namespace
{

// The folder of stages made to try each pair of specials in a window; its README lists them as
// "- N: Kind:COLOUR dragged onto Kind:COLOUR", the dragged piece at (4, 3) and its partner at (4, 4).
const std::string kFolder = std::string(M3_SOURCE_DIR) + "/tests/fixtures/pairs";

struct PairStage
{
    int number = 0;
    std::string dragged; // "Kind:COLOUR"
    std::string onto;
};

std::vector<PairStage> ListedPairs()
{
    std::vector<PairStage> pairs;
    std::ifstream in(kFolder + "/README.md");
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind("- ", 0) != 0) continue;
        std::istringstream row(line.substr(2));
        PairStage p;
        char colon = 0;
        std::string dragged, onto;
        row >> p.number >> colon >> p.dragged >> dragged >> onto >> p.onto;
        if (colon == ':' && dragged == "dragged" && onto == "onto") pairs.push_back(p);
    }
    return pairs;
}

std::string KindAndColour(const m3::Item& item)
{
    return std::string(m3::ItemTypeName(item.m_ItemType)) + ":" + std::string(m3::ColorTypeName(item.m_Color));
}

// Every listed stage still loads and lays the pair it names, and the swap spends one move, scores, and leaves the
// board at rest with no cell busy; a stage the format no longer reads fails here, not in front of a tester.
TEST(PairStages, EachStageLaysItsPairAndTheSwapFiresIt)
{
    const std::vector<PairStage> pairs = ListedPairs();
    ASSERT_GE(pairs.size(), 21u);
    for (const PairStage& p : pairs)
    {
        SCOPED_TRACE("stage " + std::to_string(p.number) + ": " + p.dragged + " onto " + p.onto);
        std::ifstream in(kFolder + "/Data/Stage/" + std::to_string(p.number) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
        ASSERT_TRUE(stage.Ok());

        test::PlayHarness h;
        ASSERT_TRUE(h.StartStage(stage.Value()));
        m3::Item* a = h.ItemAt(4, 3);
        m3::Item* b = h.ItemAt(4, 4);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(KindAndColour(*a), p.dragged);
        EXPECT_EQ(KindAndColour(*b), p.onto);
        const int moves = h.Match().m_CSD.limit_Move;

        m3::PlayContext& ctx = m3::PlayContext::For(h.Scene());
        ctx.Swap_A = a;
        ctx.Swap_B = b;
        h.Swap(4, 3, 4, 4);
        h.Step();
        ASSERT_TRUE(h.RunUntil([&] { return !h.Match().isSwitching && h.InWait(); }, 3600));

        EXPECT_EQ(h.Match().m_CSD.limit_Move, moves - 1);
        EXPECT_GT(h.Match().GameScore, 0);
        for (m3::Board* cell : h.Match().m_ListBoard)
            EXPECT_FALSE(cell->IsBusy()) << "cell " << cell->Index() << "\n" << h.DumpBoard();
    }
}

} // namespace
