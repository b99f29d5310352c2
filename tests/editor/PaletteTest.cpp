/*
 * Builds palettes in three ways, by hand with AddButton, from the built-in table with Standard and
 * from JSON with FromFile, and checks what the editor can get out of them. A palette is seen from
 * two sides here: as buttons holding entries, which take clicks, and as a registry that finds the
 * same entries by kind. The file tests put a log sink in place before loading, because rows that
 * do not parse show up only as log lines and missing entries. One test leaves palettes aside and
 * checks the arrow board that displays drop directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "editor/Palette.h"

namespace m3::editor
{
namespace
{

// Sets just the fields a panel lookup matches on, kind and Defence, plus Value as a mark that
// tells apart two entries with the same key.
Comp PanelEntry(PanelType t, int d, int value)
{
    Comp c;
    c.m_CompType = CompType::Panel;
    c.m_PanelType = t;
    c.Defence = d;
    c.Value = value;
    return c;
}

TEST(Palette, LookupsReturnTheFirstRegisteredMatchOrNone)
{
    Palette p;
    p.AddButton("a", {PanelEntry(PanelType::Ice_Cage, 1, 10), PanelEntry(PanelType::Ice_Cage, 2, 20)});
    p.AddButton("b", {PanelEntry(PanelType::Ice_Cage, 1, 30)}); // a duplicate: the earlier one wins
    // This reference stays bound to the palette's registry, so the last check sees the effect of
    // Destory_Comp without fetching it again.
    const CompRegistry& reg = p.Registry();
    ASSERT_NE(reg.GetPanelComp(PanelType::Ice_Cage, 1), nullptr);
    EXPECT_EQ(reg.GetPanelComp(PanelType::Ice_Cage, 1)->Value, 10);
    EXPECT_EQ(reg.GetPanelComp(PanelType::Ice_Cage, 2)->Value, 20);
    EXPECT_EQ(reg.GetPanelComp(PanelType::Ice_Cage, 3), nullptr);
    EXPECT_EQ(reg.GetPanelComp(PanelType::Lolly_Cage, 1), nullptr);
    // The duplicate is still listed: two entries from "a" and one from "b" make three. It is
    // hidden from the lookup, not dropped.
    EXPECT_EQ(reg.Panels().size(), 3u);
    p.Registry().Destory_Comp();
    EXPECT_EQ(reg.GetPanelComp(PanelType::Ice_Cage, 1), nullptr);
}

TEST(Palette, StandardPaletteHasEveryEntryTheEditorNeedsInAStableOrder)
{
    const Palette a = Palette::Standard();
    const Palette b = Palette::Standard();
    const CompRegistry& reg = a.Registry();
    EXPECT_NE(reg.GetItemComp(ItemType::Normal, ColorType::Rnd), nullptr);
    EXPECT_NE(reg.GetPanelComp(PanelType::Default_Full, -1), nullptr);
    EXPECT_NE(reg.GetPanelComp(PanelType::Default_Empty, -1), nullptr);
    // The directions come from EnumValues instead of a list written here, and a direction without
    // a palette entry fails with its name.
    for (DROP_DIR d : EnumValues(DROP_DIR{}))
        EXPECT_NE(reg.GetDropComp(d), nullptr) << DROP_DIRName(d);
    EXPECT_NE(reg.GetEtcComp(EtcType::Focus), nullptr);
    // The shape goes in the argument that the lookup test above matches against Defence.
    for (int shape = 1; shape <= 5; ++shape)
        EXPECT_NE(reg.GetPanelComp(PanelType::Stele, shape), nullptr);
    // Same table, same order: the registries list the same kinds at the same places.
    ASSERT_EQ(a.Registry().Panels().size(), b.Registry().Panels().size());
    // The sizes are asserted equal first, because b is indexed up to the size of a.
    for (std::size_t i = 0; i < a.Registry().Panels().size(); ++i)
    {
        EXPECT_EQ(a.Registry().Panels()[i]->m_PanelType, b.Registry().Panels()[i]->m_PanelType);
        EXPECT_EQ(a.Registry().Panels()[i]->Defence, b.Registry().Panels()[i]->Defence);
    }
    // The first panel entry is the plain cell, the first piece the random plain piece.
    EXPECT_EQ(a.Registry().Panels().front()->m_PanelType, PanelType::Default_Full);
    // Compares pointers, so the lookup must return the very entry at the front and not merely one
    // of the same kind.
    EXPECT_EQ(a.Registry().Items().front(), reg.GetItemComp(ItemType::Normal, ColorType::Rnd));
}

TEST(Palette, ButtonClicksShowSelectAndToggleThePopOut)
{
    Palette p;
    CompManager& two =
        p.AddButton("two", {PanelEntry(PanelType::Ice_Cage, 1, 0), PanelEntry(PanelType::Ice_Cage, 2, 0)});
    p.AddButton("one", {PanelEntry(PanelType::Lolly_Cage, 1, 0)});
    const Comp* selected = p.Start();
    EXPECT_EQ(selected->m_PanelType, PanelType::Lolly_Cage); // the button started last
    // Fetched by index once both buttons are in: index 0 holds the two Ice_Cage entries, index 1
    // the single Lolly_Cage one.
    CompManager& b2 = p.Buttons()[0];
    CompManager& b1 = p.Buttons()[1];
    (void)two;

    b1.OnRightSingleClick();
    EXPECT_FALSE(b1.m_ShowExtention); // one entry: nothing to choose from
    b2.OnRightSingleClick();
    EXPECT_TRUE(b2.m_ShowExtention);
    // Index 1 is the second entry, the one with Defence 2. Picking it does three things at once:
    // it returns the entry, makes it the one the button shows, and closes the pop-out.
    const Comp* picked = b2.OnLeftSingleClick(1);
    EXPECT_EQ(picked->Defence, 2);
    EXPECT_EQ(b2.ShowComp, picked);
    EXPECT_FALSE(b2.m_ShowExtention);
    EXPECT_EQ(b2.OnLeftSingleClick(-1), picked); // the button itself selects what it shows
}

TEST(Palette, ArrowsPointTheWayPiecesMove)
{
    // Each direction is expected to light the arrow of the opposite name: U lights Drop_D and L
    // lights Drop_R. List has an image of its own, Drop_Last.
    struct Case
    {
        DROP_DIR dir;
        DropEBoard::Image image;
    } cases[] = {{DROP_DIR::U, DropEBoard::Drop_D},
                 {DROP_DIR::D, DropEBoard::Drop_U},
                 {DROP_DIR::L, DropEBoard::Drop_R},
                 {DROP_DIR::R, DropEBoard::Drop_L},
                 {DROP_DIR::List, DropEBoard::Drop_Last}};
    for (const Case& c : cases)
    {
        // A fresh board for every case, so an arrow lit by an earlier direction cannot satisfy a
        // later check.
        DropEBoard d;
        Comp e;
        e.m_CompType = CompType::Drop;
        e.m_DropDir = c.dir;
        d.SetDropImage(e);
        EXPECT_TRUE(d.enabled[c.image]) << DROP_DIRName(c.dir);
        // Reads the direction back from the board. The whole list is compared, so a second lit
        // arrow that reported another direction would fail here.
        EXPECT_EQ(d.DropComps(), std::vector<DROP_DIR>{c.dir});
    }
    // A board that was never given a drop answers U, not an empty list.
    DropEBoard none;
    EXPECT_EQ(none.DropComps(), std::vector<DROP_DIR>{DROP_DIR::U});
}

} // namespace
} // namespace m3::editor

namespace m3::editor
{
namespace
{

namespace fs = std::filesystem;

// The shipped data file is the palette the editor opens with: it reads without a bad row and offers every entry
// of the built-in palette in the same order.
TEST(PaletteFile, TheShippedFileReadsWholeAndMatchesTheBuiltInPalette)
{
    std::vector<std::string> warnings;
    // The sink has to be in place before FromFile runs, and it writes into warnings by reference,
    // so that vector is declared first and outlives it.
    const eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view message)
        {
            if (level >= eng::LogLevel::Warning) warnings.emplace_back(message);
        });
    const Palette file = Palette::FromFile(fs::path(M3_SOURCE_DIR) / "assets/editor/palette.json");
    const Palette standard = Palette::Standard();
    // An unreadable file yields the built-in palette, so matching the standard one does not by
    // itself prove that the file was read. The log is checked as well.
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    ASSERT_EQ(file.Buttons().size(), standard.Buttons().size());
    for (std::size_t b = 0; b < standard.Buttons().size(); ++b)
    {
        const CompManager& f = file.Buttons()[b];
        const CompManager& s = standard.Buttons()[b];
        EXPECT_EQ(f.name, s.name);
        ASSERT_EQ(f.entries.size(), s.entries.size()) << s.name;
        for (std::size_t e = 0; e < s.entries.size(); ++e)
        {
            // Text alone is not enough: it gives just "Ice_Cage" for a panel whatever its Defence,
            // so Defence and sort are compared separately.
            EXPECT_EQ(f.entries[e]->Text(), s.entries[e]->Text()) << s.name << " " << e;
            EXPECT_EQ(f.entries[e]->Defence, s.entries[e]->Defence) << s.name << " " << e;
            EXPECT_EQ(f.entries[e]->m_PanelSort, s.entries[e]->m_PanelSort) << s.name << " " << e;
        }
    }
}

// Bad rows are logged and left out, good rows kept in order; a file that does not read gives the built-in
// palette; entries the cells fall back on are added when a file lacks them.
TEST(PaletteFile, BadRowsAreSkippedWithALogLineAndTheCellsKeepTheirFallbacks)
{
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("m3-palette-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& text)
    {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before its path is handed to FromFile.
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    std::vector<std::string> warnings;
    const eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view message)
        {
            if (level >= eng::LogLevel::Warning) warnings.emplace_back(message);
        });
    // Ten rows, two of them good: the first Ice_Cage and Bomb RED. The others fail on an unknown
    // panel, a missing defence, an unknown sort, color, drop or etc name, a bare number, and an
    // object with no known key.
    const Palette p = Palette::FromFile(write("bad-rows.json", R"({"buttons": [
        {"name": "Mixed", "entries": [
            {"panel": "Ice_Cage", "defence": 2, "sort": "I_Front"},
            {"panel": "No_Such_Panel", "defence": 1},
            {"panel": "Bread_Block"},
            {"panel": "Bread_Block", "defence": 3, "sort": "Sideways"},
            {"item": "Normal", "color": "PINK"},
            {"item": "Bomb", "color": "RED"},
            {"drop": "Up"},
            {"etc": "Star"},
            17,
            {"weird": true}
        ]},
        {"entries": []},
        {"name": "Empty", "entries": []}
    ]})"));
    ASSERT_GE(p.Buttons().size(), 1u);
    const CompManager& mixed = p.Buttons()[0];
    ASSERT_EQ(mixed.entries.size(), 2u);
    EXPECT_EQ(mixed.entries[0]->Text(), "Ice_Cage");
    EXPECT_EQ(mixed.entries[0]->Defence, 2);
    EXPECT_EQ(mixed.entries[1]->Text(), "Bomb RED");
    // Eight bad rows and one nameless button, each named in its own line.
    const auto skipped = std::count_if(warnings.begin(), warnings.end(),
                                       [](const std::string& w) { return w.find("skipped") != std::string::npos; });
    // Counts only lines containing "skipped", so a warning worded otherwise does not disturb the
    // total. The button named "Empty" adds nothing to it.
    EXPECT_EQ(skipped, 9) << ::testing::PrintToString(warnings);
    EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& w) { return w.find("No_Such_Panel") != std::string::npos; }),
              warnings.end());
    // The fallbacks the cells need came in under their own button; the empty button was left out.
    ASSERT_EQ(p.Buttons().size(), 2u);
    EXPECT_EQ(p.Buttons()[1].name, "Required");
    // The file supplied just an Ice_Cage and a red Bomb, so the lookups below can be met only by
    // entries added after loading.
    const CompRegistry& reg = p.Registry();
    EXPECT_NE(reg.GetPanelComp(PanelType::Default_Full, -1), nullptr);
    EXPECT_NE(reg.GetPanelComp(PanelType::Default_Empty, -1), nullptr);
    EXPECT_NE(reg.GetItemComp(ItemType::Normal, ColorType::Rnd), nullptr);
    EXPECT_NE(reg.GetDropComp(DROP_DIR::List), nullptr);
    EXPECT_NE(reg.GetEtcComp(EtcType::Focus), nullptr);

    // Three ways to be unusable as a whole: text that is not JSON, an object without "buttons",
    // and a top level that is an array.
    for (const char* broken : {"{ not json", R"({"rows": []})", R"([1, 2])"})
    {
        SCOPED_TRACE(broken);
        const Palette fallback = Palette::FromFile(write("broken.json", broken));
        EXPECT_EQ(fallback.Buttons().size(), Palette::Standard().Buttons().size());
    }
    EXPECT_EQ(Palette::FromFile(dir / "missing.json").Buttons().size(), Palette::Standard().Buttons().size());
    fs::remove_all(dir);
}

} // namespace
} // namespace m3::editor
