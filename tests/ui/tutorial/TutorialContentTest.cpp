// The shipped tutorial: every page names cells of its stage's board, every taught swap is a legal swap on the
// stage's opening board, and every text it shows exists in every language the table fills. The pages follow the
// stage files: after the stages change, `build/tools/stage/m3_stages --kinds | assets/tutorial/make_pages.py`
// writes them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "engine/resources/Resources.h"
#include "obstacles/Panel.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/Item.h"
#include "stage/DataManager.h"
#include "ui/tutorial/TutorialInfo.h"
#include "ui/tutorial/TutorialRig.h"

namespace
{

const std::filesystem::path kAssets = std::filesystem::path(M3_SOURCE_DIR) / "assets";

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

m3::TutorialBook ShippedBook()
{
    auto book = m3::ReadTutorialBook(ReadText(kAssets / "tutorial" / "pages.json"));
    EXPECT_TRUE(book) << book.Error();
    return book ? book.Value() : m3::TutorialBook{};
}

// Text rows by id: the columns after the id.
std::map<int, std::vector<std::string>> TextRows()
{
    std::map<int, std::vector<std::string>> rows;
    std::istringstream in(ReadText(kAssets / "Table" / "Text.txt"));
    std::string line;
    while (std::getline(in, line))
    {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream fields(line);
        while (std::getline(fields, cell, '|'))
            cells.push_back(cell);
        if (cells.size() < 2) continue;
        rows[std::stoi(cells[0])] = std::vector<std::string>(cells.begin() + 1, cells.end());
    }
    return rows;
}

TEST(TutorialContent, EveryTextOfThePagesIsInEveryLanguageTheTableFills)
{
    const m3::TutorialBook book = ShippedBook();
    ASSERT_FALSE(book.List_TutoInfo.empty());
    const auto rows = TextRows();
    // The columns the table writes in their own language (the others repeat the English text).
    std::set<std::size_t> filled;
    const std::vector<std::string>& probe = rows.at(92);
    for (std::size_t c = 0; c < probe.size(); ++c)
        if (c != 1 && probe[c] != probe[1]) filled.insert(c);
    ASSERT_GE(filled.size(), 10u);
    std::set<int> ids{91, 92, 93, 1100};
    for (const m3::TutorialInfo& p : book.List_TutoInfo)
        if (p.m_TextTableIndex >= 1) ids.insert(p.m_TextTableIndex);
    for (const int id : ids)
    {
        SCOPED_TRACE("text " + std::to_string(id));
        ASSERT_TRUE(rows.contains(id));
        const std::vector<std::string>& row = rows.at(id);
        ASSERT_EQ(row.size(), probe.size());
        EXPECT_FALSE(row[1].empty());
        for (const std::size_t c : filled)
            EXPECT_NE(row[c], row[1]) << "column " << c << " repeats the English text";
    }
}

TEST(TutorialContent, UnlocksAndTargetsNameRealStagesAndSlots)
{
    const m3::TutorialBook book = ShippedBook();
    ASSERT_EQ(book.TutorialItemUnlockStage.size(), 3u);
    const eng::Resources resources({{}, {}, kAssets});
    const m3::DataManager data(resources, "");
    for (const int stage : book.TutorialItemUnlockStage)
        EXPECT_TRUE(data.LoadStage(stage, 0).Ok()) << stage;
    for (const m3::TutorialTarget& t : book.List_Tutorial_Target)
        EXPECT_TRUE(t.Obj == "HUD/C_Item1" || t.Obj == "HUD/C_Item2" || t.Obj == "HUD/C_Item3") << t.Obj;
}

// What a cell holds beyond a plain piece on a plain floor: its layers with their strength and a piece other than a
// plain one.
std::vector<std::string> CellKinds(const m3::Board& cell)
{
    std::vector<std::string> out;
    for (const m3::Panel* p : cell.Panels())
        if (p->m_PanelType != m3::PanelType::Default_Full)
            out.push_back(std::string(m3::PanelTypeName(p->m_PanelType)) + ":" + std::to_string(p->Defence));
    if (const m3::Item* item = cell.GetItem(); item && item->m_ItemType != m3::ItemType::Normal)
        out.push_back("item:" + std::string(m3::ItemTypeName(item->m_ItemType)));
    return out;
}

// How many of each layer strength and special piece the whole board holds: falling pieces leave it as it is, a hit
// takes one away.
std::map<std::string, int> BoardKinds(test::PlayHarness& h)
{
    std::map<std::string, int> out;
    for (int i = 0; i < 81; ++i)
        if (const m3::Board* cell = h.Cell(i % 9, i / 9))
            for (const std::string& k : CellKinds(*cell))
                ++out[k];
    return out;
}

// Whether the swap took one of some layer strength or special piece off the board at some frame (a cascade may
// bring the same kind back before the board settles), or spread jam.
struct Reach
{
    std::map<std::string, int> before;
    bool reached = false;
    void See(const std::map<std::string, int>& now)
    {
        for (const auto& [kind, n] : before)
        {
            const auto it = now.find(kind);
            if ((it == now.end() ? 0 : it->second) < n) reached = true;
        }
        for (const auto& [kind, n] : now)
            if (kind.starts_with("Jam:") && (before.contains(kind) ? before.at(kind) : 0) < n) reached = true;
    }
};

bool Overlap(const eng::Rect& a, const eng::Rect& b, float margin)
{
    return a.x < b.x + b.w - margin && b.x < a.x + a.w - margin && a.y < b.y + b.h - margin && b.y < a.y + a.h - margin;
}

// Plays each tutorial stage's opening through its pages, as a player following the finger would.
class TutorialStages : public test::TutorialRig, public ::testing::WithParamInterface<std::uint32_t>
{
protected:
    TutorialStages() : TutorialRig({.seed = GetParam()}) {}
};

TEST_P(TutorialStages, EveryPageOpensCellsOfItsBoardAndEveryTaughtSwapMatches)
{
    const m3::TutorialBook book = ShippedBook();
    tut->SetBook(book);
    std::set<int> stages;
    for (const m3::TutorialInfo& p : book.List_TutoInfo)
        stages.insert(p.m_Stage);
    ASSERT_GE(stages.size(), 30u);
    const eng::Resources resources({{}, {}, kAssets});
    const m3::DataManager data(resources, "");
    int swaps = 0;
    for (const int stage : stages)
    {
        SCOPED_TRACE("stage " + std::to_string(stage) +
                     " (the stages changed? write the pages again: "
                     "build/tools/stage/m3_stages --kinds | assets/tutorial/make_pages.py)");
        auto loaded = data.LoadStage(stage, 0);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Describe();
        ASSERT_TRUE(h.StartStage(loaded.Value())) << h.DumpBoard();
        ASSERT_TRUE(tut->Tutorial_Start(stage, 0, 10));
        for (int guard = 0; tut->isTutorial() && guard < 12; ++guard)
        {
            const m3::TutorialInfo page = *tut->CurrentPage();
            SCOPED_TRACE("page " + std::to_string(page.m_Page));
            for (const m3::BoardInfo& b : page.List_MaskBoard)
            {
                const m3::Board* cell = h.Cell(b.X(), b.Y());
                ASSERT_NE(cell, nullptr);
                EXPECT_FALSE(cell->IsEmptyPanel()) << b.X() << "," << b.Y() << " is off the board";
            }
            const int moves = h.Match().m_CSD.limit_Move;
            if (page.TouchCount() >= 2)
            {
                for (const m3::BoardInfo& b : page.List_MaskBoard)
                {
                    if (b.touch)
                    {
                        ASSERT_NE(h.ItemAt(b.X(), b.Y()), nullptr) << b.X() << "," << b.Y();
                    }
                }
            }
            // Once the talk box has slid in, it, its guide and its buttons leave every opened cell in sight (a page
            // that opens the whole board is let off).
            int frames = 0;
            ASSERT_TRUE(h.RunUntil([&] { return ++frames > 20; }, 40));
            if (!page.m_MaskAll)
            {
                const std::vector<eng::Rect> holes = tut->HoleScreenRects();
                for (const eng::Rect& t : tut->TalkScreenRects())
                    for (std::size_t i = 0; i < holes.size(); ++i)
                        EXPECT_FALSE(Overlap(t, holes[i], 6.0f))
                            << "the talk box covers opened cell " << i << " at " << holes[i].x << "," << holes[i].y;
            }
            bool shows = false;
            for (const m3::BoardInfo& b : page.List_MaskBoard)
                shows = shows || !CellKinds(*h.Cell(b.X(), b.Y())).empty();
            Reach reach{BoardKinds(h)};
            tut->AutoPlay();
            ASSERT_TRUE(h.RunUntil(
                [&]
                {
                    reach.See(BoardKinds(h));
                    return !tut->isTutorial() || (h.InWait() && !tut->PageEnding());
                },
                1200))
                << h.DumpBoard();
            if (page.TouchCount() >= 2)
            {
                ++swaps;
                EXPECT_EQ(h.Match().m_CSD.limit_Move, moves - 1) << "the taught swap made no match\n" << h.DumpBoard();
                // A page that shows a kind teaches a swap that reaches it: fewer of some layer or special piece.
                if (shows)
                {
                    EXPECT_TRUE(reach.reached) << "the taught swap missed what the page shows\n" << h.DumpBoard();
                }
            }
        }
        EXPECT_FALSE(tut->isTutorial());
        hud->EndUI();
        hud->StartUI();
    }
    EXPECT_GE(swaps, 20) << "the kinds a match or a swap reaches are taught by a swap";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialStages, ::testing::Values(1u, 2u, 3u));

class TutorialGravity : public test::TutorialRig
{
};

// The page about fall directions says "watch the arrows": they must be on the board while it talks, not only once
// it has closed.
TEST_F(TutorialGravity, ThePageAboutFallDirectionsPlaysTheArrows)
{
    const m3::TutorialBook book = ShippedBook();
    tut->SetBook(book);
    const eng::Resources resources({{}, {}, kAssets});
    const m3::DataManager data(resources, "");
    int stage = 0;
    for (const m3::TutorialInfo& p : book.List_TutoInfo)
        if (p.m_MaskAll) stage = p.m_Stage;
    ASSERT_NE(stage, 0);
    auto loaded = data.LoadStage(stage, 0);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Describe();
    ASSERT_TRUE(h.StartStage(loaded.Value())) << h.DumpBoard();
    auto shown = [&]
    {
        for (int i = 0; i < 81; ++i)
            if (const m3::Board* cell = h.Cell(i % 9, i / 9);
                cell && cell->m_GravityDisplayer && cell->m_GravityDisplayer->Alpha() > 0.05f)
                return true;
        return false;
    };
    int frames = 0;
    ASSERT_TRUE(h.RunUntil([&] { return ++frames > 120; }, 200)); // the opening arrows have faded
    ASSERT_FALSE(shown());
    ASSERT_TRUE(tut->Tutorial_Start(stage, 0, 10));
    frames = 0;
    ASSERT_TRUE(h.RunUntil([&] { return ++frames > 10; }, 20));
    EXPECT_TRUE(tut->isTutorial());
    EXPECT_TRUE(shown());
}

} // namespace
