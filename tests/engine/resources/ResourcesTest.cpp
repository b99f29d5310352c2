/*
 * Checks how a resource path without extension, such as Data/Stage/12, is resolved against an
 * override, a packed and an assets folder, in that order. The fixture creates the three folders,
 * each fixture test puts files in them, and the lookup goes through Load, which may return the
 * bytes of an archive, or FindPlainFile, which returns a path and passes over archives. Further
 * tests cover paths that lead out of the folders, entries that are not regular files, and an
 * object with no folders set.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace
{

namespace fs = std::filesystem;

// Three resource folders side by side in a fresh temporary folder, plus a file outside them.
class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() / ("m3-resources-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        // The folders exist even if a test leaves them empty, so a failed lookup is due to the
        // file and not to a missing root.
        for (const char* dir : {"override", "packed", "assets"})
            fs::create_directories(m_root / dir);
        // Lies beside the three folders, so ../secret from within one of them would name this
        // file.
        Write("secret.json", "outside");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const fs::path& relative, const std::string& bytes) const
    {
        const fs::path file = m_root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    [[nodiscard]] eng::Resources Make() const
    {
        // Position decides the role: the second folder is the one searched for .zip files, the
        // other two hold plain files.
        return eng::Resources({m_root / "override", m_root / "packed", m_root / "assets"});
    }

    fs::path m_root;
};

TEST_F(ResourcesTest, OverrideThenPackedThenAssets)
{
    Write("override/Data/Stage/12.json", "override");
    // This is not a real archive. Load passes the bytes on unopened and merely sets packed, so any
    // text will do.
    Write("packed/Data/Stage/12.zip", "packed");
    Write("assets/Data/Stage/12.json", "asset");
    const eng::Resources resources = Make();

    auto r = resources.Load("Data/Stage/12");
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r->bytes, "override");
    EXPECT_FALSE(r->packed);
    EXPECT_EQ(r->source, m_root / "override/Data/Stage/12.json");

    // Removing a file uncovers the next folder for the same object, so an answer remembered from
    // the earlier Load would fail here.
    fs::remove(m_root / "override/Data/Stage/12.json");
    r = resources.Load("Data/Stage/12");
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r->bytes, "packed");
    EXPECT_TRUE(r->packed);

    fs::remove(m_root / "packed/Data/Stage/12.zip");
    r = resources.Load("Data/Stage/12");
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r->bytes, "asset");
    EXPECT_FALSE(r->packed);
}

TEST_F(ResourcesTest, PlainFilesTakeTheKnownExtensionsOrNone)
{
    Write("assets/Table/Text.txt", "1|a");
    Write("assets/ui/Bare", "bare");
    Write("assets/Data/Stage/Item/MysteryData.json", "{}");
    Write("assets/Data/Stage/12.bak", "not a resource extension");
    const eng::Resources resources = Make();

    EXPECT_EQ(resources.Load("Table/Text")->bytes, "1|a");
    EXPECT_EQ(resources.Load("ui/Bare")->bytes, "bare");
    EXPECT_EQ(resources.Load("Data/Stage/Item/MysteryData")->bytes, "{}");
    EXPECT_FALSE(resources.Load("Data/Stage/12").Ok());
    // The path comes back with the extension that matched, although the caller gave none.
    EXPECT_EQ(resources.FindPlainFile("Table/Text"), m_root / "assets/Table/Text.txt");
}

TEST_F(ResourcesTest, EmptyFileIsNotMissing)
{
    Write("assets/Table/Empty.txt", "");
    fs::create_directories(m_root / "assets/Data/Stage"); // a folder of that name is not a resource
    const eng::Resources resources = Make();

    auto empty = resources.Load("Table/Empty");
    ASSERT_TRUE(empty.Ok());
    EXPECT_TRUE(empty->bytes.empty());
    EXPECT_EQ(resources.Load("Table/Absent").Error(), eng::ResourceError::Missing);
    // A name without extension is itself a candidate, as ui/Bare shows, so the folder Data/Stage
    // has to be ruled out by its type.
    EXPECT_EQ(resources.Load("Data/Stage").Error(), eng::ResourceError::Missing);
}

TEST_F(ResourcesTest, PathsThatLeaveTheFoldersAreMissing)
{
    // Each of these would reach m_root/secret.json (or another real file) if joined naively.
    const std::string absolute = (m_root / "secret").string();
    // Data/../../secret goes down one level and up two, ending beside the folders. An absolute
    // path would replace the root when joined with it, and an empty one would name the root
    // itself. The explicit length 3 keeps the NUL and the b after it in the string.
    const std::string cases[] = {"../secret", "Data/../../secret", "./../secret", absolute, "", std::string("a\0b", 3)};
    const eng::Resources resources = Make();
    for (const std::string& path : cases)
    {
        EXPECT_FALSE(resources.Load(path).Ok()) << path;
        EXPECT_FALSE(resources.FindPlainFile(path).has_value()) << path;
    }
}

TEST_F(ResourcesTest, FindPlainFileSkipsPackedArchives)
{
    Write("packed/ui/Panel.zip", "zip");
    Write("assets/ui/Icon.svg", "<svg/>");
    Write("override/ui/Icon.svg", "<svg id='o'/>");
    const eng::Resources resources = Make();

    // The only copy of Panel is an archive, so there is no plain file to name.
    EXPECT_EQ(resources.FindPlainFile("ui/Panel"), std::nullopt);
    EXPECT_EQ(resources.FindPlainFile("ui/Icon"), m_root / "override/ui/Icon.svg");
}

TEST_F(ResourcesTest, WhatCannotBeReadAtAPathIsLoggedAndPassedOver)
{
    // This copy lies behind the override, so a load that succeeds shows that the search went on
    // past the unusable entry.
    Write("packed/Data/Stage/1.zip", "packed");
    const fs::path at = m_root / "override/Data/Stage/1.json";
    fs::create_directories(at.parent_path());
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this pointer type, so each row can carry the code
        // that creates its obstacle.
        void (*make)(const fs::path& at);
        const char* logged;
    };
    // The type has to be known before reading: opening a fifo for reading can block until a writer
    // appears, and /dev/zero never ends. The link to the device is judged by its target, while the
    // dangling link has none and gets its own message.
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone.json", p); },
         "a link to nothing"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link itself and does not follow it, so the path is free for the
        // next case and the link's target stays untouched.
        fs::remove_all(at);
        c.make(at);
        std::vector<std::string> lines;
        // The sink writes into lines by reference, so lines is declared first and thus destroyed
        // after it.
        eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        auto r = Make().Load("Data/Stage/1");
        ASSERT_TRUE(r.Ok());
        EXPECT_TRUE(r->packed); // a later folder still serves the resource, but not without a word
        // Candidates that simply do not exist, such as 1.txt, must stay silent; only the entry
        // that is there but unusable earns a line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(at.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

TEST(Resources, EmptyFoldersFindNothing)
{
    // Joining an empty root with Table/Text would leave a relative path, which the system resolves
    // against the working folder.
    const eng::Resources resources;
    EXPECT_FALSE(resources.Load("Table/Text").Ok()); // must not look in the working folder
    EXPECT_FALSE(resources.FindPlainFile("Table/Text").has_value());
}

} // namespace
