/*
 * Checks how DataManager finds, unpacks, parses and saves stage and weight records, and how
 * ZipManager makes and opens their archives. A test fills its own scratch folder with plain files
 * through Write or with password archives through Pack, then asks a DataManager to load them.
 * Files may be added after the DataManager is built, since it looks at the folders on each load.
 * Loaded records are compared with the ones that were serialised, failures by their kind, field
 * and log line.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Zip.h"
#include "stage/DataManager.h"
#include "stage/ZipManager.h"

namespace m3
{
namespace
{

namespace fs = std::filesystem;

// Hex of UTF-16LE "key": what the password setting holds.
constexpr std::string_view kZipCode = "6b0065007900";

// One captured log call. Tag and message are copied because the sink is handed string views, which
// need not stay valid after the call.
struct LogLine
{
    eng::LogLevel level;
    std::string tag;
    std::string message;
};

// A fresh folder per test with the three resource folders and the editor's save root.
class DataManagerTest : public ::testing::Test
{
protected:
    // Runs before each test. The folder bears the test's name and is wiped first, so files of an
    // earlier run cannot change the outcome. Nothing removes it afterwards, so its content can
    // still be looked at.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::path(M3_BINARY_DIR) / "test_scratch" / "stage" / info->name();
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        // The position gives each folder its role: override, packed archives, plain files. None of
        // them exists yet; Write creates them when needed.
        m_resources = eng::Resources({m_root / "override", m_root / "packed", m_root / "assets"});
    }

    // Creates the missing parent folders, then writes in binary mode so that archives and zero
    // bytes reach the disk unchanged.
    void Write(const fs::path& file, std::string_view bytes)
    {
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Returns the whole file as bytes. A file that cannot be opened gives an empty string, not an
    // error.
    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The packed resource as the content build makes it: one entry under its own file name.
    void Pack(std::string_view resourcePath, std::string_view text, std::string_view password)
    {
        // "Data/Stage/9" becomes the entry 9.json in packed/Data/Stage/9.zip. The password is
        // plain text here, while DataManager and ZipManager take the hex form. A failed ASSERT
        // leaves only this helper; the calling test goes on.
        const std::string name = fs::path(resourcePath).filename().string() + ".json";
        auto archive = eng::ZipWrite({{name, std::string(text)}}, password);
        ASSERT_TRUE(archive.Ok());
        Write(m_root / "packed" / (std::string(resourcePath) + ".zip"), archive.Value());
    }

    // A stage that comes back equal after a save and a load: one floor layer in each cell, one
    // goal, and a serial key that is not empty, since an empty one would not be written.
    static Stage SampleStage()
    {
        Stage s;
        for (int i = 0; i < kCellCount; ++i)
        {
            s.panels[i].listinfo = {{PanelType::Default_Full, -1, 0, std::nullopt}};
            s.colors[i] = ColorType::Rnd;
        }
        s.appearColor = {true, true, true, true, true, false};
        s.limit_Move = 20;
        s.missionInfo = {{MissionType::OrderN, MissionKind::Yellow, 18}};
        s.serialKey = "sample";
        return s;
    }

    // Both members are usable only after SetUp has run.
    fs::path m_root;
    eng::Resources m_resources;
};

TEST_F(DataManagerTest, StageRoundTripsThroughAPasswordZip)
{
    const Stage stage = SampleStage();
    const fs::path json = m_root / "work" / "3.json";
    Write(json, DataManager::Serialize(stage).value());
    ASSERT_TRUE(ZipManager::Zip(json, m_root / "packed" / "Data" / "Stage" / "3.zip", kZipCode));

    // The entry list is read without a password. The entry has to bear the source file's name,
    // 3.json.
    auto entries = eng::ZipListEntries(Read(m_root / "packed" / "Data" / "Stage" / "3.zip"));
    ASSERT_TRUE(entries.Ok());
    EXPECT_EQ(entries.Value(), std::vector<std::string>{"3.json"});

    DataManager data(m_resources, std::string(kZipCode));
    auto loaded = data.LoadStage(3, 0);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Describe();
    EXPECT_EQ(loaded.Value(), stage);
}

TEST_F(DataManagerTest, TheLastShippedStageIsTheEndOfTheUnbrokenRun)
{
    DataManager data(m_resources, std::string(kZipCode));
    EXPECT_EQ(data.LastShippedStage(300), 0);
    // The counts include both ends of the range and the value just below the limit, where a search
    // is most easily off by one.
    for (int shipped : {1, 2, 7, 13, 299, 300})
    {
        // Each pass starts from an empty folder, so the files are exactly 1 to shipped whatever
        // order the counts stand in.
        fs::remove_all(m_root / "assets");
        for (int n = 1; n <= shipped; ++n)
            Write(m_root / "assets" / "Data" / "Stage" / (std::to_string(n) + ".json"), "{}");
        EXPECT_EQ(data.LastShippedStage(300), shipped) << shipped;
    }
    // The 300 files of the last pass are still there, so only the limit of 20 ends the count.
    EXPECT_EQ(data.LastShippedStage(20), 20); // never past the map
}

TEST_F(DataManagerTest, PlainFilesAreParsedWithoutUnzipping)
{
    Stage stage = SampleStage();
    // The three leading bytes are a UTF-8 byte-order mark, which the loader has to skip before it
    // parses.
    Write(m_root / "assets" / "Data" / "Stage" / "4.json", "\xEF\xBB\xBF" + DataManager::Serialize(stage).value());
    DataManager data(m_resources, std::string(kZipCode));
    auto loaded = data.LoadStage(4, 0);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Describe();
    EXPECT_EQ(loaded.Value(), stage);

    // The override folder wins over the packed archive of the same stage.
    stage.limit_Move = 99;
    // Stage 4 now exists three times: with a limit of 20 in assets and in packed, and with 99 in
    // override. A result of 99 can only come from override.
    Pack("Data/Stage/4", DataManager::Serialize(SampleStage()).value(), "key");
    Write(m_root / "override" / "Data" / "Stage" / "4.json", DataManager::Serialize(stage).value());
    auto overridden = data.LoadStage(4, 0);
    ASSERT_TRUE(overridden.Ok()) << overridden.Error().Describe();
    EXPECT_EQ(overridden.Value().limit_Move, 99);
}

TEST_F(DataManagerTest, FailuresSayWhyAndNeverLogThePassword)
{
    const std::string good = DataManager::Serialize(SampleStage()).value();
    std::string badField = good;
    // 8 is the length of "Yellow" with its quotes. The new text is valid JSON but names no goal
    // kind, so only this field is bad.
    badField.replace(badField.find("\"Yellow\""), 8, "\"Golden\"");

    // Packed under another password than the setting holds.
    Pack("Data/Stage/2", good, "other");
    Pack("Data/Stage/5", badField, "key");
    auto archive = eng::ZipWrite({{"6.json", good}}, "key");
    ASSERT_TRUE(archive.Ok());
    // A zip file keeps its directory at the end, so the first half alone has lost it.
    Write(m_root / "packed" / "Data" / "Stage" / "6.zip", archive.Value().substr(0, archive.Value().size() / 2));
    Write(m_root / "packed" / "Data" / "Stage" / "7.zip", "this is not an archive");
    // An archive with no entry: the end-of-directory record alone.
    Write(m_root / "packed" / "Data" / "Stage" / "8.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    // This archive opens with the right password; the text inside breaks off, so the failure comes
    // from the parser.
    Pack("Data/Stage/9", "{\"limit_Move\": ", "key");

    struct Case
    {
        int stage;
        StageLoadFailure failure;
        // Path of the field at fault, filled in only for BadField.
        std::string field;
    };
    const Case cases[] = {
        {1, StageLoadFailure::Missing, ""},
        {2, StageLoadFailure::WrongPassword, ""},
        {5, StageLoadFailure::BadField, "missionInfo[0].kind"},
        {6, StageLoadFailure::Damaged, ""},
        {7, StageLoadFailure::Damaged, ""},
        {8, StageLoadFailure::EmptyArchive, ""},
        {9, StageLoadFailure::BadJson, ""},
    };

    std::vector<LogLine> lines;
    // Declared after lines, so it is destroyed first and cannot write into a vector that is gone.
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view tag, std::string_view message) {
            lines.push_back({level, std::string(tag), std::string(message)});
        });
    DataManager data(m_resources, std::string(kZipCode));
    for (const Case& c : cases)
    {
        // Emptied for each case, so the size check below counts the lines of this load alone.
        lines.clear();
        auto loaded = data.LoadStage(c.stage, 0);
        ASSERT_FALSE(loaded.Ok()) << c.stage;
        EXPECT_EQ(loaded.Error().failure, c.failure) << c.stage << ": " << loaded.Error().Describe();
        EXPECT_EQ(loaded.Error().field, c.field) << c.stage;
        ASSERT_EQ(lines.size(), 1u) << c.stage;
        EXPECT_NE(lines[0].message.find("error Load Data Data/Stage/" + std::to_string(c.stage)), std::string::npos)
            << lines[0].message;
        // Neither the setting nor the password it stands for may show up. The second search covers
        // the whole message, so the word "key" cannot be used there in another sense either.
        EXPECT_EQ(lines[0].message.find(kZipCode), std::string::npos);
        EXPECT_EQ(lines[0].message.find("key"), std::string::npos) << lines[0].message;
    }
}

TEST_F(DataManagerTest, WeightFilesLoadAndATreeFailureIsNone)
{
    MysteryData mystery;
    mystery.List_Prob[0][0] = 7;
    Pack("Data/Stage/Item/MysteryData", DataManager::Serialize(mystery).value(), "key");
    S_TreeData tree;
    tree.List_Prob[3][14] = 2;

    DataManager data(m_resources, std::string(kZipCode));
    auto loadedMystery = data.LoadMysteryData(0);
    ASSERT_TRUE(loadedMystery.Ok()) << loadedMystery.Error().Describe();
    EXPECT_EQ(loadedMystery.Value(), mystery);

    std::vector<LogLine> lines;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view tag, std::string_view message) {
            lines.push_back({level, std::string(tag), std::string(message)});
        });
    // No tree file has been packed yet. LoadSTreeData answers with an empty optional, not with an
    // error as LoadMysteryData does, so the reason can be read only from the log.
    EXPECT_FALSE(data.LoadSTreeData(0).has_value());
    ASSERT_FALSE(lines.empty());
    // Only the last line is checked; others may come before it.
    EXPECT_EQ(lines.back().level, eng::LogLevel::Error);
    EXPECT_EQ(lines.back().message, "S_TreeData.txt not exist");

    // The same DataManager finds the archive now, so the failed load above must not be remembered.
    Pack("Data/Stage/Item/S_TreeData", DataManager::Serialize(tree).value(), "key");
    auto loadedTree = data.LoadSTreeData(0);
    ASSERT_TRUE(loadedTree.has_value());
    EXPECT_EQ(*loadedTree, tree);

    // A weight file that does not fit is an error as well, not an empty tree.
    Pack("Data/Stage/Item/S_TreeData", R"({"List_Prob": [[1, 2]]})", "key");
    EXPECT_FALSE(data.LoadSTreeData(0).has_value());
}

TEST_F(DataManagerTest, LoadFromResourceGivesDefaultsOnFailure)
{
    DataManager data(m_resources, std::string(kZipCode));
    eng::ScopedLogSink sink([](eng::LogLevel, std::string_view, std::string_view) {});
    // A missing file gives a default Stage, which a caller cannot tell from a file holding "{}".
    EXPECT_EQ(data.LoadFromResource<Stage>("Data/Stage/77"), Stage{});
    Write(m_root / "assets" / "Data" / "Stage" / "78.json", R"({"limit_Move": 12})");
    EXPECT_EQ(data.LoadFromResource<Stage>("Data/Stage/78").limit_Move, 12);
}

TEST_F(DataManagerTest, EditorCopiesGoUnderTheSetLetter)
{
    // The third argument is the root under which the Save calls write; loading still goes through
    // m_resources.
    DataManager data(m_resources, std::string(kZipCode), m_root / "editor");
    const Stage stage = SampleStage();
    // The last argument picks the folder letter: 0 gives A, 2 gives C.
    ASSERT_TRUE(data.SaveStage(12, stage, 0));
    ASSERT_TRUE(data.SaveStage(12, stage, 2));
    MysteryData mystery;
    mystery.List_Prob[1][1] = 4;
    ASSERT_TRUE(data.SaveMysteryData(mystery, 0));
    ASSERT_TRUE(data.SaveSTreeData(S_TreeData{}, 0));

    const fs::path folder = m_root / "editor" / "Assets" / "Data" / "Stage";
    // Editor copies are plain JSON in a .txt file, so Deserialize reads them without unzipping.
    auto back = DataManager::Deserialize<Stage>(Read(folder / "A" / "12.txt"));
    ASSERT_TRUE(back.Ok()) << back.Error().Describe();
    EXPECT_EQ(back.Value(), stage);
    EXPECT_TRUE(fs::exists(folder / "C" / "12.txt"));
    auto backMystery = DataManager::Deserialize<MysteryData>(Read(folder / "A" / "Item" / "MysteryData.txt"));
    ASSERT_TRUE(backMystery.Ok());
    EXPECT_EQ(backMystery.Value(), mystery);
    EXPECT_TRUE(fs::exists(folder / "A" / "Item" / "S_TreeData.txt"));

    // A set without a folder letter writes nothing; a record that cannot be written leaves the old file intact.
    eng::ScopedLogSink sink([](eng::LogLevel, std::string_view, std::string_view) {});
    // One past the end: 0 to 25 cover the letters A to Z.
    EXPECT_FALSE(data.SaveStage(12, stage, 26));
    EXPECT_FALSE(data.SaveStage(12, stage, -1));
    Stage broken = stage;
    // A layer of kind 0 has no name and cannot be serialised, so the save has to fail before it
    // touches the existing file.
    broken.panels[0].listinfo[0].paneltype = PanelType{0};
    const std::string before = Read(folder / "A" / "12.txt");
    EXPECT_FALSE(data.SaveStage(12, broken, 0));
    EXPECT_EQ(Read(folder / "A" / "12.txt"), before);
}

TEST_F(DataManagerTest, ZipManagerReadsTheFirstEntryAndRefusesAMissingSource)
{
    eng::ScopedLogSink sink([](eng::LogLevel, std::string_view, std::string_view) {});
    EXPECT_FALSE(ZipManager::Zip(m_root / "nothing.json", m_root / "nothing.zip", kZipCode));
    // A refused source must not leave an archive behind.
    EXPECT_FALSE(fs::exists(m_root / "nothing.zip"));

    const fs::path source = m_root / "text.json";
    // A byte-order mark, then JSON with a two-byte UTF-8 character, to show that only the mark is
    // taken away.
    Write(source, "\xEF\xBB\xBF{\"a\": \"\xC3\xA9\"}");
    ASSERT_TRUE(ZipManager::Zip(source, m_root / "text.zip", kZipCode));
    const std::string archive = Read(m_root / "text.zip");

    auto text = ZipManager::UnZipText(archive, kZipCode);
    ASSERT_TRUE(text.Ok());
    EXPECT_EQ(text.Value(), "{\"a\": \"\xC3\xA9\"}"); // the byte-order mark is dropped, the rest kept
    // An odd last digit of the setting is ignored.
    EXPECT_TRUE(ZipManager::UnZipText(archive, std::string(kZipCode) + "7").Ok());
    // The first eight digits of the setting: well formed, but a shorter password, so the error is
    // WrongPassword.
    auto wrong = ZipManager::UnZipText(archive, "6b006500");
    ASSERT_FALSE(wrong.Ok());
    EXPECT_EQ(wrong.Error(), eng::ZipError::WrongPassword);
}

} // namespace
} // namespace m3
