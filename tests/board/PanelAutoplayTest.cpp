#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "pieces/Item.h"
#include "stage/DataManager.h"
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

// After every move of a long autoplay over the stages with panels: no cell stays busy and no hit is left open.
TEST(PanelAutoplay, LongRunsOverThePanelStagesLeaveNoCellBusy)
{
    const std::string root = M3_SOURCE_DIR;
    for (const std::string& file :
         {root + "/tests/fixtures/stage/panel-mix-1.json", root + "/tests/fixtures/stage/panel-mix-2.json",
          root + "/tests/fixtures/stage/panel-mix-3.json", root + "/tests/fixtures/stage/panels.json"})
        for (std::uint32_t seed : {1u, 2u, 3u, 4u})
        {
            test::PlayHarness h({.seed = seed});
            m3::Stage stage = StageFile(file);
            stage.limit_Move = 500;
            for (auto& goal : stage.missionInfo)
                goal.count = 9999;
            ASSERT_TRUE(h.StartStage(stage)) << file;
            for (int moves = 0; moves < 30; ++moves)
            {
                for (m3::Board* b : h.Match().m_ListBoard)
                {
                    ASSERT_FALSE(b->IsBusy())
                        << file << " seed " << seed << " move " << moves << " cell " << b->Index() << "\n"
                        << h.DumpBoard();
                    ASSERT_FALSE(b->CoveyerItem) << file << " cell " << b->Index();
                }
                if (!h.Match().PlayHintMove()) break;
                ASSERT_TRUE(
                    h.RunUntil([&] { return h.InWait() || h.Match().m_MatchState != m3::MatchState::Playing; }, 1800))
                    << file << " seed " << seed << " move " << moves;
                if (!h.InWait()) break;
            }
        }
}

} // namespace
