/*
 * Packs a small source tree in a temporary folder and reads the archives back through the engine's
 * own resource and zip code, so that writer and reader are checked against one another. The
 * fixture writes five source files, three of which should be packed; the tests run the packer once
 * or several times over that tree and compare its written, upToDate and removed counts with what
 * lies on disk. Whether a source is repacked depends on file times, so the tests set these
 * relative to an archive. A last test, outside the fixture, checks that the settings file in the
 * source tree yields a password.
 */
#include "ContentPacker.h"

#include "engine/platform/Settings.h"
#include "engine/resources/ArchivePassword.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Zip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Already in its final form: it goes straight to the packer and the zip reader, not through
// ArchivePasswordFromSetting.
constexpr const char* kPassword = "pack-key";

class ContentPackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep trees of tests running side by side apart; a leftover
        // of the same name is cleared before use.
        m_root = fs::temp_directory_path() / ("m3-pack-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        Write("assets/Data/Stage/12.json", "{\"stage\":12}");
        Write("assets/Data/Stage/Item/MysteryData.json", "{\"rows\":[]}");
        Write("assets/Table/Text.txt", "1|ko|en\n");
        // An empty dot file inside a packed folder must not become an archive, nor be counted.
        Write("assets/Data/.gitkeep", "");
        Write("assets/ui/PauseWindow.json", "{}"); // loaded plain: not packed
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const fs::path& relative, const std::string& bytes) const
    {
        const fs::path file = m_root / relative;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a later step reads the file or sets its time.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    [[nodiscard]] std::string Read(const fs::path& relative) const
    {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(m_root / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The output folder data is not made by SetUp, so its existence shows that the packer wrote
    // something.
    [[nodiscard]] m3::PackOptions Options() const { return {m_root / "assets", m_root / "data", kPassword}; }
    // Moves a file's time relative to another file's, so no test waits on the clock.
    void SetTime(const fs::path& relative, const fs::path& reference, fs::file_time_type::duration offset) const
    {
        // A negative offset makes the file older than the reference, a positive one newer.
        fs::last_write_time(m_root / relative, fs::last_write_time(m_root / reference) + offset);
    }

    fs::path m_root;
};

TEST_F(ContentPackerTest, PacksDataAndTablesIntoEncryptedArchivesTheGameReads)
{
    auto report = m3::PackContent(Options());
    ASSERT_TRUE(report.Ok());
    EXPECT_EQ(report->written, 3);

    // Only the packed folder is set, so a load cannot be served by the plain sources under assets.
    const eng::Resources resources({{}, m_root / "data", {}});
    struct Case
    {
        const char* path;
        const char* entry;
        const char* source;
    };
    for (const Case c :
         {Case{"Data/Stage/12", "12.json", "assets/Data/Stage/12.json"},
          Case{"Data/Stage/Item/MysteryData", "MysteryData.json", "assets/Data/Stage/Item/MysteryData.json"},
          Case{"Table/Text", "Text.txt", "assets/Table/Text.txt"}})
    {
        auto loaded = resources.Load(c.path);
        ASSERT_TRUE(loaded.Ok()) << c.path;
        EXPECT_TRUE(loaded->packed);
        // Load returns the archive still zipped. Its single entry keeps the source's file name and
        // extension but not its folders: Data/Stage/12 holds 12.json.
        EXPECT_EQ(eng::ZipListEntries(loaded->bytes).Value(), std::vector<std::string>{c.entry});
        auto text = eng::ZipReadFirstEntry(loaded->bytes, kPassword);
        ASSERT_TRUE(text.Ok()) << c.path;
        EXPECT_EQ(text.Value(), Read(c.source));
        // A plain archive opens whatever password is given, so this error proves that the entry is
        // encrypted.
        EXPECT_EQ(eng::ZipReadFirstEntry(loaded->bytes, "").Error(), eng::ZipError::WrongPassword);
    }
    EXPECT_FALSE(fs::exists(m_root / "data/ui"));
    EXPECT_FALSE(fs::exists(m_root / "data/Data/.gitkeep.zip"));
}

TEST_F(ContentPackerTest, RewritesOnlyWhatChanged)
{
    ASSERT_TRUE(m3::PackContent(Options()).Ok());
    // Sources and archives were written almost together, and their times could tie. Ten seconds of
    // distance makes the archives clearly the newer ones.
    for (const char* source : {"assets/Data/Stage/12.json", "assets/Table/Text.txt"})
        SetTime(source, "data/Data/Stage/12.zip", -10s);
    SetTime("assets/Data/Stage/Item/MysteryData.json", "data/Data/Stage/Item/MysteryData.zip", -10s);
    const std::string before = Read("data/Data/Stage/12.zip"); // AES salts differ on every write

    auto again = m3::PackContent(Options());
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again->written, 0);
    EXPECT_EQ(again->upToDate, 3);
    EXPECT_EQ(Read("data/Data/Stage/12.zip"), before);

    Write("assets/Data/Stage/12.json", "{\"stage\":12,\"edited\":true}");
    SetTime("assets/Data/Stage/12.json", "data/Data/Stage/12.zip", 10s);
    auto edited = m3::PackContent(Options());
    ASSERT_TRUE(edited.Ok());
    EXPECT_EQ(edited->written, 1);
    EXPECT_EQ(eng::ZipReadFirstEntry(Read("data/Data/Stage/12.zip"), kPassword).Value(),
              "{\"stage\":12,\"edited\":true}");

    // Newer settings (a new password) reach every archive.
    m3::PackOptions rekeyed = Options();
    rekeyed.password = "new-key";
    // 12.zip was rewritten last, so a cut-off 10s after it is later than the times of all three
    // archives. They are rebuilt although their sources need not have changed.
    rekeyed.rebuildOlderThan = fs::last_write_time(m_root / "data/Data/Stage/12.zip") + 10s;
    auto all = m3::PackContent(rekeyed);
    ASSERT_TRUE(all.Ok());
    EXPECT_EQ(all->written, 3);
    EXPECT_TRUE(eng::ZipReadFirstEntry(Read("data/Table/Text.zip"), "new-key").Ok());
}

TEST_F(ContentPackerTest, RemovesArchivesOfDeletedSourcesOnly)
{
    ASSERT_TRUE(m3::PackContent(Options()).Ok());
    Write("data/Data/Sound/Pop.wav", "RIFF"); // another tool's output in the same folder
    fs::remove(m_root / "assets/Data/Stage/12.json");

    auto report = m3::PackContent(Options());
    ASSERT_TRUE(report.Ok());
    // Pop.wav has no source either, but only the archive 12.zip counts as an orphan.
    EXPECT_EQ(report->removed, 1);
    EXPECT_FALSE(fs::exists(m_root / "data/Data/Stage/12.zip"));
    EXPECT_TRUE(fs::exists(m_root / "data/Data/Stage/Item/MysteryData.zip"));
    EXPECT_TRUE(fs::exists(m_root / "data/Data/Sound/Pop.wav"));
}

TEST_F(ContentPackerTest, RefusesToPackWithoutPasswordOrIntoOneArchiveTwice)
{
    m3::PackOptions noPassword = Options();
    noPassword.password.clear();
    EXPECT_EQ(m3::PackContent(noPassword).Error(), m3::PackError::NoPassword);
    // The password is checked before any output: not even the folder has been created.
    EXPECT_FALSE(fs::exists(m_root / "data"));

    // The archive name replaces the source's extension, so 12.json and 12.txt both lead to
    // Data/Stage/12.zip. That is an error, since one would overwrite the other.
    Write("assets/Data/Stage/12.txt", "same archive name");
    EXPECT_EQ(m3::PackContent(Options()).Error(), m3::PackError::Collision);
}

TEST_F(ContentPackerTest, NothingToPackIsFine)
{
    // The source folders are gone altogether, not just empty, and that still counts as success.
    fs::remove_all(m_root / "assets/Data");
    fs::remove_all(m_root / "assets/Table");
    auto report = m3::PackContent(Options());
    ASSERT_TRUE(report.Ok());
    EXPECT_EQ(report->written + report->upToDate + report->removed, 0);
}

TEST(ShippedSettings, HoldTheArchivePassword)
{
    const auto settings = eng::Settings::Load(fs::path(M3_SOURCE_DIR) / "assets/config/settings.json");
    const auto zipCode = settings.Get("zipCode");
    ASSERT_TRUE(zipCode.has_value());
    // A setting that is not valid hex also gives an empty password, so this catches a malformed
    // value as well as a blank one.
    EXPECT_FALSE(eng::ArchivePasswordFromSetting(*zipCode).empty());
}

} // namespace
