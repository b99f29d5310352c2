/*
 * Loads the game's real data tables through TableDataManager, once from the loose files in the
 * source tree and once from the packed ones, and holds both results to the same minimum content. A
 * load passes only if it logs nothing, so a log line about a row fails the test. The last test
 * needs the text table alone and checks it both ways: each row against its language columns, then
 * each id the game uses against the rows.
 */
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "PrefsFixture.h"
#include "core/TableDataManager.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"

namespace m3
{
namespace
{

using Language = TableDataManager::Language;

// Every text id the game's screens, windows, notices and notifications ask for.
const std::set<int> kUsedTextIds = {0,   1,   2,   3,   5,   6,   7,   10,  18,  19,  21,  23,  25,  26,  27,
                                    28,  29,  34,  35,  36,  37,  38,  39,  40,  42,  43,  44,  45,  47,  48,
                                    49,  50,  80,  81,  82,  83,  84,  91,  92,  93,  119, 150, 151, 152, 153,
                                    160, 161, 184, 185, 186, 187, 188, 190, 191, 192, 193, 194, 195, 196, 199,
                                    239, 240, 241, 242, 243, 250, 251, 252, 271, 272, 288, 289, 436, 675};

// The languages with a translation of their own. The remaining columns repeat English and are
// checked for exactly that below, so a language that gains its own text has to move from that list
// to this one.
const Language kOwnColumns[] = {Language::KO, Language::EN, Language::JA, Language::ZH_TW, Language::ZH_CN,
                                Language::RU, Language::DE, Language::PL, Language::FR,    Language::IT,
                                Language::ES, Language::PT, Language::RO};

// Call it after LoadAll. The loose and the packed test share it, so a table lost in packing shows
// up as a difference between the two.
void ExpectShippedTables(const TableDataManager& tables)
{
    EXPECT_FALSE(tables.m_LocalizingData.empty());
    EXPECT_FALSE(tables.m_ShopList.empty());
    EXPECT_FALSE(tables.m_DailyReward.empty());
    EXPECT_FALSE(tables.m_FreeBoxlist.empty());
    EXPECT_EQ(tables.m_achivement.size(), 4u); // the four ladders
    EXPECT_FALSE(tables.m_AnimalSkin.empty());
    for (const char* key : {"supportmail", "privacypolicy", "termsofservice", "moregame_aos"})
        EXPECT_TRUE(tables.GetConfigs(key).has_value()) << key;
    // Continue prices at positions 1 to 3 and booster prices at 4 to 6 are read by list position.
    EXPECT_GE(tables.m_buyprice.size(), 7u);
}

TEST(TableContent, EveryShippedTableLoadsWithoutASkippedRow)
{
    const eng::Resources resources({.overrideDir = {}, .packedDir = {}, .assetsDir = M3_SOURCE_DIR "/assets"});
    TableDataManager tables;
    tables.Configure(&resources, "", nullptr);
    test::LogCapture log;
    tables.LoadAll();
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    ExpectShippedTables(tables);
}

TEST(TableContent, PackedTablesOpenWithTheShippedPassword)
{
    const std::filesystem::path packed = M3_DATA_DIR;
    ASSERT_TRUE(std::filesystem::exists(packed / "Table" / "Text.zip")) << "the content build packs assets/Table";
    const eng::Settings settings = eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json");
    // With assetsDir left empty the loose files cannot stand in for a packed table that fails to
    // open.
    const eng::Resources resources({.overrideDir = {}, .packedDir = packed, .assetsDir = {}});
    TableDataManager tables;
    tables.Configure(&resources, settings.GetOr("zipCode", ""), nullptr);
    test::LogCapture log;
    tables.LoadAll();
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    ExpectShippedTables(tables);
}

TEST(TableContent, EveryUsedTextIdIsWrittenInEveryOwnColumn)
{
    const eng::Resources resources({.overrideDir = {}, .packedDir = {}, .assetsDir = M3_SOURCE_DIR "/assets"});
    TableDataManager tables;
    tables.Configure(&resources, "", nullptr);
    tables.Load_LocalizingTable();

    std::set<int> seen;
    for (const LocalizingT& row : tables.m_LocalizingData)
    {
        // insert() reports false in second when the id is already there, which is how a repeated
        // row is caught. The set is used again below to look for missing ids.
        EXPECT_TRUE(seen.insert(row.index).second) << "text id " << row.index << " twice";
        for (Language language : kOwnColumns)
            EXPECT_FALSE(row.Column(language).empty()) << row.index << " " << LanguageCode(language);
        // Scripts other than Latin cannot be an English copy ("OK" is written so in Japanese too).
        const bool sharedWord = row.en == "OK";
        for (Language language : {Language::KO, Language::JA, Language::ZH_TW, Language::ZH_CN, Language::RU})
            EXPECT_TRUE(sharedWord || row.Column(language) != row.en) << row.index << " " << LanguageCode(language);
        // The languages that read the en column carry it, so the file stays readable if they get their own.
        for (Language language : {Language::HI, Language::AR, Language::TR, Language::TH, Language::VI, Language::ID,
                                  Language::MS, Language::UK, Language::NL})
            EXPECT_EQ(row.Column(language), row.en) << row.index << " " << LanguageCode(language);
    }
    for (int id : kUsedTextIds)
    {
        EXPECT_TRUE(seen.count(id)) << "text id " << id << " is missing";
        for (Language language : kOwnColumns)
        {
            // GetLocalizeText takes no language and answers in the current one, so it has to be
            // set before each lookup. "NULL Data" is the text that counts as a failed lookup here.
            tables.SetCurrentLanguage(language);
            EXPECT_NE(tables.GetLocalizeText(id), "NULL Data") << id;
        }
    }
}

} // namespace
} // namespace m3
