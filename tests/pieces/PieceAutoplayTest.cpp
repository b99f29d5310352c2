/*
 * Plays real stage files by hint moves and compares two independent tallies of the pieces: the
 * running counts kept in the play context and a fresh count taken from the cells. Each pairing of
 * a stage file and a seed gets its own harness, so 4 files and 3 seeds give 12 separate runs.
 * Within a run the board is checked first and a move is made after, so the first pass covers the
 * starting board.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "pieces/Item.h"
#include "pieces/ItemKindTraits.h"
#include "stage/DataManager.h"
#include "support/PlayHarness.h"

namespace
{

using m3::LiveKind;

// A failed parse is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then gets a default Stage. A file that cannot be opened reaches Deserialize as
// empty text.
m3::Stage StageFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
    EXPECT_TRUE(stage.Ok()) << path;
    return stage.Ok() ? stage.Value() : m3::Stage{};
}

// After every move of a long autoplay over the stages with the obstacle pieces: no cell stays busy, and every
// live count equals the pieces of its kind on the board (no copy, shadow or flight left behind).
TEST(PieceAutoplay, LongRunsKeepTheLiveCountsEqualToTheBoard)
{
    const std::string root = M3_SOURCE_DIR;
    for (const std::string& file :
         {root + "/tests/fixtures/stage/piece-mix-1.json", root + "/tests/fixtures/stage/piece-mix-2.json",
          root + "/tests/fixtures/stage/piece-mix-3.json", root + "/tests/fixtures/stage/pieces.json"})
        for (std::uint32_t seed : {1u, 2u, 3u})
        {
            test::PlayHarness h({.seed = seed});
            m3::Stage stage = StageFile(file);
            // These limits lie far above the 30 moves of a run, so that it is not cut short by
            // them.
            stage.limit_Move = 500;
            stage.TimeBomb_FirstCount = 400;
            for (auto& goal : stage.missionInfo)
                goal.count = 9999;
            ASSERT_TRUE(h.StartStage(stage)) << file;
            auto& ctx = m3::PlayContext::For(h.Scene());
            for (int moves = 0; moves < 30; ++moves)
            {
                h.Step(70); // a key that landed on a cage is given back a second after its flight
                std::array<int, static_cast<std::size_t>(LiveKind::Count)> onBoard{};
                for (m3::Board* b : h.Match().m_ListBoard)
                {
                    ASSERT_FALSE(b->IsBusy())
                        << file << " seed " << seed << " move " << moves << " cell " << b->Index() << "\n"
                        << h.DumpBoard();
                    // Empty cells and kinds whose traits name no live kind add nothing to the
                    // tally.
                    if (const m3::Item* i = b->GetItem())
                        if (const auto k = m3::KindTraits(i->m_ItemType).live) ++onBoard[static_cast<std::size_t>(*k)];
                }
                // The bound is exclusive: IceCreamCreator and the kinds after it are not compared.
                for (std::size_t k = 0; k < static_cast<std::size_t>(LiveKind::IceCreamCreator); ++k)
                {
                    if (k == static_cast<std::size_t>(LiveKind::Food)) continue;
                    ASSERT_EQ(ctx.liveCounts[k], onBoard[k])
                        << file << " seed " << seed << " move " << moves << " kind " << k << "\n"
                        << h.DumpBoard();
                }
                // Having no hint move ends this run without failing the test.
                if (!h.Match().PlayHintMove()) break;
                // A move has settled once the match waits for input or has left Playing; 1800
                // steps without either fails.
                ASSERT_TRUE(
                    h.RunUntil([&] { return h.InWait() || h.Match().m_MatchState != m3::MatchState::Playing; }, 1800))
                    << file << " seed " << seed << " move " << moves;
                if (!h.InWait()) break;
            }
        }
}

} // namespace
