/*
 * Tests table parsing and lookup on small texts written in place, then file access on a scratch
 * directory. Text goes through TableReader, which cuts it into rows and fields, and the Load_
 * methods turn those rows into the public containers and log what they skip. The getters are then
 * asked for what was loaded, with the chosen language deciding the text column and the Arabic
 * reordering. Language choice is also followed through the stored preferences into a second
 * manager.
 */
#include "core/TableDataManager.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "PrefsFixture.h"
#include "core/TableReader.h"
#include "engine/platform/Settings.h"
#include "engine/resources/ArchivePassword.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Zip.h"

namespace m3
{
namespace
{

using Language = TableDataManager::Language;

// A text row with the given id whose column i reads "<tag>:<code>", e.g. "hi:ko".
std::string TextRow(int id, const std::string& tag)
{
    // One field for the id plus one for each language code, which makes the 23 fields that a text
    // row needs.
    std::string row = std::to_string(id);
    for (std::string_view code : kLanguageCodes)
        row += "|" + tag + ":" + std::string(code);
    return row;
}

TEST(TableReader, SplitsRowsAndFieldsAndEndsAtTheFirstEmptyLine)
{
    // The byte order mark is a literal of its own because a hex escape takes in as many hex digits
    // as follow: joined to the next piece, \xBF would swallow the 1 of the first row.
    const TableReader reader("\xEF\xBB\xBF"
                             "1|a b| c\r\n"
                             "2||\r\n"
                             "3\n"
                             "\n"
                             "4|after the blank line\n");
    ASSERT_EQ(reader.Rows().size(), 3u);
    EXPECT_EQ(reader.Rows()[0].fields, (std::vector<std::string_view>{"1", "a b", " c"})); // CR dropped
    EXPECT_EQ(reader.Rows()[1].fields, (std::vector<std::string_view>{"2", "", ""}));
    // Line numbers count from 1, so they match what an editor shows for the table.
    EXPECT_EQ(reader.Rows()[2].lineNumber, 3);
    EXPECT_EQ(TableReader("5|x").Rows().size(), 1u); // a last line without line feed still counts
    EXPECT_TRUE(TableReader("\r\n1|x\n").Rows().empty());
}

TEST(TableDataManager, MalformedRowsAreSkippedWithTheirTableAndLine)
{
    struct Case
    {
        // Points at the form of the loader that takes the table text directly, so a case needs no
        // file and no Configure call.
        void (TableDataManager::*load)(std::string_view);
        std::string text;
        const char* logPart;
        std::size_t (*count)(const TableDataManager&);
        std::size_t rowsLoaded;
    };
    const Case cases[] = {
        {&TableDataManager::Load_Shop,
         "0|1|$1|10|0|0|0|0|0|0|0|0|1\n1|1|$2|ten|0|0|0|0|0|0|0|0|2\n2|0|$3|30|0|0|0|0|0|0|0|0|3",
         "Load_Shop: Table/01_store line 2 skipped: field 4 is not an integer",
         [](const TableDataManager& t) { return t.m_ShopList.size(); }, 2},
        {&TableDataManager::Load_DailyReward, "0|0|100\n1|0\n2|1| 2 \r\n", "Table/03_daily_reward line 2",
         [](const TableDataManager& t) { return t.m_DailyReward.size(); }, 2},
        {&TableDataManager::Load_BuyGold, "0|continue|0|0\n1|continue|x|900\n2|item|0|+1200",
         "Table/04_buyprice line 2", [](const TableDataManager& t) { return t.m_buyprice.size(); }, 2},
        {&TableDataManager::Load_Achivement, "0|20\n0|5e1\n1|30", "Table/02_gpgs line 2",
         [](const TableDataManager& t) { return t.m_achivement.size(); }, 2},
        {&TableDataManager::Load_FreeBoxReward, "0|0|coin|10|5|5\n1|1|item1|1|5\n2|1|item2|1|5|5",
         "Table/05_freeBox line 2", [](const TableDataManager& t) { return t.m_FreeBoxlist.size(); }, 2},
        {&TableDataManager::Load_Configs, "a|1\nb\na|2\nc|3", "Table/06_configs line 3 skipped: key a",
         [](const TableDataManager& t) { return t.m_Configs.size(); }, 2},
        {&TableDataManager::Load_AnimalSkin, "1|100\n1|200\n2|-300", "Table/07_animal_skin line 2",
         [](const TableDataManager& t) { return t.m_AnimalSkin.size(); }, 2},
        {&TableDataManager::Load_LocalizingTable, "1|only|three\n" + TextRow(2, "ok") + "\nx" + TextRow(3, "ok"),
         "Table/Text line 1 skipped: 3 fields where 23 are needed",
         [](const TableDataManager& t) { return t.m_LocalizingData.size(); }, 1},
    };
    for (const Case& c : cases)
    {
        // A fresh manager for each case, since most loaders append and earlier rows would spoil
        // the count.
        TableDataManager tables;
        test::LogCapture log;
        (tables.*c.load)(c.text);
        EXPECT_TRUE(log.Contains(c.logPart)) << c.text;
        EXPECT_EQ(c.count(tables), c.rowsLoaded) << c.text;
    }
}

TEST(TableDataManager, ATableWhoseFirstLineIsBlankSaysItLoadedNoRows)
{
    struct Case
    {
        std::string text;
        const char* logPart;
    };
    // A blank first line and an empty text both give zero rows, but the log must tell them apart.
    // The second case shows that a line holding just CR and LF counts as blank too.
    const Case cases[] = {
        {"\n0|1\n1|2\n", "its first line is blank"}, {"\r\n0|1\n", "its first line is blank"}, {"", "it is empty"}};
    for (const Case& c : cases)
    {
        TableDataManager tables;
        test::LogCapture log;
        tables.Load_AnimalSkin(c.text);
        EXPECT_TRUE(tables.m_AnimalSkin.empty()); // the rule stands: reading stops at the first empty line
        EXPECT_TRUE(log.Contains("Load_AnimalSkin: Table/07_animal_skin loaded no rows")) << c.text;
        EXPECT_TRUE(log.Contains(c.logPart)) << c.text;
    }
    TableDataManager tables;
    test::LogCapture log;
    // Here a row comes before the blank line. The row after it is dropped, yet the "loaded no
    // rows" message must stay away because one row was read.
    tables.Load_AnimalSkin("0|1\n\n1|2\n");
    EXPECT_EQ(tables.m_AnimalSkin.size(), 1u);
    EXPECT_FALSE(log.Contains("loaded no rows"));
}

TEST(TableDataManager, RowsKeepTheirFieldsInOrder)
{
    TableDataManager tables;
    tables.Load_Shop("7|3|$2.99|0|0|1|2|3|4|5|6|2|100\r\n");
    tables.Load_BuyGold("4|item|0|1200\r\n");
    tables.Load_FreeBoxReward("3|1|item2|2|40|10\r\n");
    tables.Load_Achivement("0|20\n1|30\n0|50\n");
    tables.Load_Configs("supportmail|help@example.com\r\n");
    ASSERT_EQ(tables.m_ShopList.size(), 1u);
    const ShopList& shop = tables.m_ShopList[0];
    EXPECT_EQ(shop.price, "$2.99");
    // Packs three fields into one number so that a swap shows: 1 + 2 * 10 + 3 * 100 = 321. Any two
    // of them exchanged would give another sum.
    EXPECT_EQ(shop.item1 + shop.item2 * 10 + shop.item3 * 100, 321);
    EXPECT_EQ(shop.saleitem1 + shop.saleitem2 * 10 + shop.saleitem3 * 100, 654);
    EXPECT_EQ(shop.display, 2);
    EXPECT_EQ(shop.productkind, 100); // the CR of the line end is not part of the last field
    EXPECT_EQ(tables.m_buyprice[0].type, "item");
    EXPECT_EQ(tables.m_FreeBoxlist[0].kind, "item2");
    EXPECT_EQ(tables.m_FreeBoxlist[0].rate2, 10);
    // Stops before the dereferences below if the ladder was not found.
    ASSERT_NE(tables.GetAchivements(0), nullptr);
    EXPECT_EQ(tables.GetAchivements(0)->size(), 2u);
    // Ladder 0 got 20 and 50 with a row of ladder 1 between them, so rows are grouped by their
    // first field and keep their order inside the group.
    EXPECT_EQ((*tables.GetAchivements(0))[1].value, 50);
    EXPECT_EQ(tables.GetAchivements(3), nullptr);
    EXPECT_EQ(tables.GetConfigs("supportmail"), "help@example.com");
    EXPECT_EQ(tables.GetConfigs("privacypolicy"), std::nullopt);

    tables.Load_Shop("8|1|$1|1|0|0|0|0|0|0|0|0|1"); // the loaders other than the text table append
    EXPECT_EQ(tables.m_ShopList.size(), 2u);
}

TEST(TableDataManager, TextLookupFallsBackAndPicksTheLanguagesColumn)
{
    TableDataManager tables;
    // An empty table and an unknown id give different answers: "NULL Not Load" before a load,
    // "NULL Data" after one.
    EXPECT_EQ(tables.GetLocalizeText(1), "NULL Not Load");
    // The second row holds a backslash and an n as two characters, as a table file would. The
    // lookup returns a real line break in their place.
    tables.Load_LocalizingTable(TextRow(1, "first") + "\n" + TextRow(2, "two\\nlines") + "\n" + TextRow(1, "dup"));
    EXPECT_EQ(tables.GetLocalizeText(9), "NULL Data");
    EXPECT_EQ(tables.GetLocalizeText(1), "first:en"); // default language, first row of the id
    EXPECT_EQ(tables.GetLocalizeText(2), "two\nlines:en");

    // Pairs a language with the column it must read. The last nine have columns of their own,
    // filled by TextRow with their own codes, and still have to give the en text.
    const std::pair<Language, const char*> columns[] = {
        {Language::KO, "ko"}, {Language::JA, "ja"}, {Language::ZH_TW, "zh_tw"}, {Language::ZH_CN, "zh_cn"},
        {Language::RU, "ru"}, {Language::DE, "de"}, {Language::PL, "pl"},       {Language::FR, "fr"},
        {Language::IT, "it"}, {Language::ES, "es"}, {Language::PT, "pt"},       {Language::RO, "ro"},
        {Language::HI, "en"}, {Language::TR, "en"}, {Language::TH, "en"},       {Language::VI, "en"},
        {Language::ID, "en"}, {Language::MS, "en"}, {Language::UK, "en"},       {Language::NL, "en"},
        {Language::AR, "en"},
    };
    for (auto [language, column] : columns)
    {
        tables.SetCurrentLanguage(language);
        EXPECT_EQ(tables.GetLocalizeText(1), std::string("first:") + column) << LanguageCode(language);
    }

    tables.Load_LocalizingTable(std::string_view{}); // the text table is emptied before each load
    EXPECT_EQ(tables.GetLocalizeText(1), "NULL Not Load");
}

TEST(TableDataManager, LanguageIsSelectedByCodeAndStored)
{
    // The prefs object writes into this store, and both managers below share it, which stands in
    // for closing and reopening the game.
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, test::TestSecrets());
    TableDataManager tables;
    tables.Configure(nullptr, "", &prefs);

    tables.LocalTextSetting("ar");
    EXPECT_EQ(tables.CurrentLanguage(), Language::AR);
    EXPECT_TRUE(tables.isArabic());
    // The stored number is the position of the language: 6 for ar and, further down, 21 for nl,
    // the last one.
    EXPECT_EQ(prefs.GetInt("CurrenLanguage", -1), 6);
    tables.LocalTextSetting("xx"); // unknown: kept, and stored all the same
    EXPECT_EQ(tables.CurrentLanguage(), Language::AR);
    tables.LocalTextSetting("nl");
    EXPECT_FALSE(tables.isArabic());
    EXPECT_EQ(prefs.GetInt("CurrenLanguage", -1), 21);
    // Choosing a language sets the value but does not flush the store, so writing it out is left
    // to the caller.
    EXPECT_EQ(store.FlushCount(), 0);

    TableDataManager next;
    next.Configure(nullptr, "", &prefs);
    next.ApplyStoredLanguage();
    EXPECT_EQ(next.CurrentLanguage(), Language::NL);

    // 22 is the first number past nl, -1 lies below the range and 1000 far above it.
    for (int stored : {22, -1, 1000})
    {
        prefs.SetInt("CurrenLanguage", stored);
        test::LogCapture log;
        // Starting from Arabic makes the fall back to KO visible. The call must leave the stored
        // number alone, or ApplyStoredLanguage would read a valid 6 instead of the bad value.
        next.SetCurrentLanguage(Language::AR);
        next.ApplyStoredLanguage();
        EXPECT_EQ(next.CurrentLanguage(), Language::KO) << stored; // as if nothing were stored
        EXPECT_FALSE(next.isArabic());
        EXPECT_TRUE(log.Contains("stored language")) << stored;
    }
}

// "Hello" in Arabic, logical order, then a number.
constexpr const char* kArabicHello = "\u0645\u0631\u062d\u0628\u0627 12";

// Puts the same text into all columns, so a difference between two languages can come just from
// the lookup and not from the table.
std::string RowOfAll(int id, const std::string& text)
{
    std::string row = std::to_string(id);
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        row += "|" + text;
    return row;
}

TEST(TableDataManager, ArabicIsReorderedWithDigitsKeptInOrder)
{
    TableDataManager tables;
    tables.Load_LocalizingTable(RowOfAll(5, std::string(kArabicHello) + "\\n" + kArabicHello) + "\n" +
                                RowOfAll(8, "2024") + "\n" + RowOfAll(9, "Level 3!"));
    tables.SetCurrentLanguage(Language::AR);

    const std::string text = tables.GetLocalizeText(5);
    const std::size_t lineBreak = text.find('\n');
    ASSERT_NE(lineBreak, std::string::npos); // each authored line stays a line
    const std::string first = text.substr(0, lineBreak);
    // Both lines were written alike, so they must also come out alike. Reordering the text as a
    // whole would have moved the second line in front of the first.
    EXPECT_EQ(text.substr(lineBreak + 1), first);
    // Display order: the number first and still "12", then the word from its last letter (alef, final form) on,
    // every letter in its joined presentation form.
    EXPECT_EQ(first, "12 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3");

    EXPECT_EQ(tables.GetLocalizeText(8), "2024");     // only digits: not converted
    EXPECT_EQ(tables.GetLocalizeText(9), "Level 3!"); // a left-to-right line stays as it is
    tables.SetCurrentLanguage(Language::EN);
    // The same column text read in English keeps its logical order, so the conversion depends on
    // the selected language and not on the letters found.
    EXPECT_EQ(tables.GetLocalizeText(5), std::string(kArabicHello) + "\n" + kArabicHello);
}

// Gives each test an empty pair of roots, one for plain and one for packed tables.
class TableFiles : public ::testing::Test
{
protected:
    std::filesystem::path root = std::filesystem::path(M3_BINARY_DIR) / "test-data" / "core_tables";
    void SetUp() override
    {
        // Clears what an earlier run left behind, so a table that should be missing is really
        // missing. A directory that does not exist yet is no error here.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "plain" / "Table");
        std::filesystem::create_directories(root / "packed" / "Table");
    }
    void Write(const std::filesystem::path& file, std::string_view bytes)
    {
        // Binary mode keeps the CR and LF bytes and the archive data as given. The stream closes
        // at the end of the function, so the file is complete before a loader opens it.
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
};

TEST_F(TableFiles, PackedTablesOpenWithTheArchivePasswordAndPlainOnesAsTheyAre)
{
    const std::string zipCode = "6b0065007900"; // "key" as UTF-16LE
    auto archive =
        eng::ZipWrite({{"06_configs.txt", "supportmail|help@example.com\n"}}, eng::ArchivePasswordFromSetting(zipCode));
    ASSERT_TRUE(archive.Ok());
    Write(root / "packed" / "Table" / "06_configs.zip", archive.Value());
    Write(root / "plain" / "Table" / "07_animal_skin.txt", "\xEF\xBB\xBF"
                                                           "1|500\r\n");

    // Each root holds a table the other lacks, so both loads succeed just when the packed and the
    // plain path both work.
    const eng::Resources resources({.overrideDir = {}, .packedDir = root / "packed", .assetsDir = root / "plain"});
    TableDataManager tables;
    tables.Configure(&resources, zipCode, nullptr);
    test::LogCapture log;
    tables.Load_Configs();
    tables.Load_AnimalSkin();
    EXPECT_EQ(tables.GetConfigs("supportmail"), "help@example.com");
    ASSERT_EQ(tables.m_AnimalSkin.count(1), 1u);
    EXPECT_EQ(tables.m_AnimalSkin.at(1).price, 500);
    // Checked before the missing table is asked for, because that load adds a line to the same
    // capture.
    EXPECT_TRUE(log.lines.empty());

    tables.Load_LocalizingTable(); // missing: empty, logged, and every text request says so
    EXPECT_TRUE(log.Contains("Table/Text is missing"));
    EXPECT_EQ(tables.GetLocalizeText(0), "NULL Not Load");

    TableDataManager wrongPassword;
    // These bytes spell "ke" in the same encoding, one letter short of the real password. The
    // archive is found but must not open.
    wrongPassword.Configure(&resources, "6b006500", nullptr);
    EXPECT_EQ(wrongPassword.LoadFromResourceZip("Table/06_configs"), std::nullopt);
    EXPECT_TRUE(log.Contains("Table/06_configs cannot be opened"));
}

} // namespace
} // namespace m3
