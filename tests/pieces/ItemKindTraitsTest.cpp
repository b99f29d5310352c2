#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>

#include "board/Board.h"
#include "board/PlayContext.h"
#include "pieces/ItemKindTraits.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ItemType;
using m3::KindTraits;

// A kind that ships a template but has no row would burst, count and report as a plain piece without a word.
TEST(ItemKindTraits, EveryShippedPieceKindHasExactlyOneRow)
{
    std::set<ItemType> rows;
    for (const m3::ItemKindTraits& row : m3::kItemKindTraits)
        EXPECT_TRUE(rows.insert(row.type).second) << "two rows for " << m3::ItemTypeName(row.type);
    const std::filesystem::path folder = std::filesystem::path(M3_SOURCE_DIR) / "assets/templates/pieces";
    int shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".json") continue;
        const auto type = m3::ItemTypeFromName(entry.path().stem().string());
        ASSERT_TRUE(type) << entry.path();
        EXPECT_EQ(KindTraits(*type).type, *type) << "no traits row for " << entry.path().stem();
        ++shipped;
    }
    EXPECT_GT(shipped, 0) << folder;
}

// The row's live kind is the one count the kind's class moves: a piece made counts in there and nowhere else,
// and counts out again when its cell lets it go.
TEST(ItemKindTraits, EachKindMovesOnlyTheLiveCountItsRowNames)
{
    for (const m3::ItemKindTraits& row : m3::kItemKindTraits)
    {
        SCOPED_TRACE(std::string(m3::ItemTypeName(row.type)));
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap(".\n"));
        auto& ctx = m3::PlayContext::For(h.Scene());
        const auto before = ctx.liveCounts;
        ASSERT_NE(h.Cell(0, 0)->GenItem(row.type, m3::ColorType::RED, false, false, false), nullptr);
        auto expected = before;
        if (row.live) ++expected[static_cast<std::size_t>(*row.live)];
        EXPECT_EQ(ctx.liveCounts, expected);
        h.Cell(0, 0)->ItemDestroy();
        EXPECT_EQ(ctx.liveCounts, before);
    }
}

} // namespace
