#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "pieces/Item.h"
#include "stage/DataManager.h"
#include "support/BoardSoundness.h"
#include "support/PlayHarness.h"

namespace
{

m3::Stage StageFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
    EXPECT_TRUE(stage.Ok()) << path;
    return stage.Ok() ? stage.Value() : m3::Stage{};
}

// After every move of a long autoplay over the stages with panels: the board is sound (no cell busy, every piece in
// one cell, the live counts right) and no belt hit is left open.
TEST(PanelAutoplay, LongRunsOverThePanelStagesLeaveNoCellBusy)
{
    struct Fixture
    {
        const char* file;
        // Every cell that may hold a piece is fed from somewhere (spawn line, warp, side slide), so none may wait
        // open. Not so where ice cream blocks can wall a cell off.
        bool everyCellFed;
        m3::ItemType mustAppear = m3::ItemType::None; // a kind that only its creator makes
    };
    const std::string root = M3_SOURCE_DIR;
    for (const Fixture& f : {Fixture{"panel-mix-1.json", true}, Fixture{"panel-mix-2.json", true},
                             Fixture{"panel-mix-3.json", true}, Fixture{"panels.json", false},
                             // Gravity cells, a wall with side slides under it, warps over a gap and a creator.
                             Fixture{"gravity-warp-creator.json", true, m3::ItemType::Spiral}})
        for (std::uint32_t seed : {1u, 2u, 3u, 4u})
        {
            const std::string file = root + "/tests/fixtures/stage/" + f.file;
            test::PlayHarness h({.seed = seed});
            m3::Stage stage = StageFile(file);
            stage.limit_Move = 500;
            for (auto& goal : stage.missionInfo)
                goal.count = 9999;
            ASSERT_TRUE(h.StartStage(stage)) << file;
            bool appeared = false;
            for (int moves = 0; moves < 30; ++moves)
            {
                h.Step(70); // a key that reached its cage is put away a second after landing
                ASSERT_TRUE(test::BoardIsSound(h)) << file << " seed " << seed << " move " << moves;
                for (m3::Board* b : h.Match().m_ListBoard)
                {
                    ASSERT_FALSE(b->CoveyerItem) << file << " cell " << b->Index();
                    if (f.everyCellFed)
                    {
                        ASSERT_FALSE(b->IsNowItemEmpty()) << file << " seed " << seed << " move " << moves << ": cell "
                                                          << b->Index() << " left open\n"
                                                          << h.DumpBoard();
                    }
                    appeared = appeared || (b->GetItem() && b->GetItem()->m_ItemType == f.mustAppear);
                }
                if (!h.Match().PlayHintMove()) break;
                ASSERT_TRUE(
                    h.RunUntil([&] { return h.InWait() || h.Match().m_MatchState != m3::MatchState::Playing; }, 1800))
                    << file << " seed " << seed << " move " << moves;
                if (!h.InWait()) break;
            }
            if (f.mustAppear != m3::ItemType::None)
            {
                EXPECT_TRUE(appeared) << file << " seed " << seed << ": no " << m3::ItemTypeName(f.mustAppear);
            }
        }
}

} // namespace
