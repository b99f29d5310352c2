/*
 * Checks that reading a whole file returns exact contents within a size cap and refuses whatever
 * is not a regular file. Each test works in its own scratch folder, which the fixture creates
 * before it and deletes after it.
 */
#include "engine/core/FileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time apart. Leftovers of an
        // earlier run with the same id are removed first.
        m_dir = fs::temp_directory_path() / ("m3-fileread-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(FileReadTest, ReadsARegularFileUpToItsCap)
{
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // read.
    std::ofstream(m_dir / "f.txt", std::ios::binary) << std::string(1000, 'a');
    // The cap is inclusive: 1000 bytes pass a cap of 1000, while 999 gives an error, not a
    // shortened text.
    auto whole = eng::ReadWholeFile(m_dir / "f.txt", 1000);
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole.Value(), std::string(1000, 'a'));
    EXPECT_EQ(eng::ReadWholeFile(m_dir / "f.txt", 999).Error(), eng::FileReadError::TooLarge);
    std::ofstream(m_dir / "empty", std::ios::binary);
    EXPECT_EQ(eng::ReadWholeFile(m_dir / "empty").Value(), "");
}

TEST_F(FileReadTest, WhatIsNoRegularFileIsRefusedWithoutReadingOrWaiting)
{
    // A FIFO without a writer would block a plain open for ever; /dev/zero would never end.
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(m_dir / "folder");
    fs::create_symlink(m_dir / "nothing", m_dir / "dangling");
    fs::create_symlink("/dev/zero", m_dir / "zero");
    struct Case
    {
        const char* name;
        eng::FileReadError error;
    };
    // Links are judged by their target: "zero" leads to a device, "dangling" to nothing.
    for (const Case c : {Case{"fifo", eng::FileReadError::NotAFile}, Case{"folder", eng::FileReadError::NotAFile},
                         Case{"zero", eng::FileReadError::NotAFile}, Case{"dangling", eng::FileReadError::Missing},
                         Case{"absent", eng::FileReadError::Missing}})
    {
        auto read = eng::ReadWholeFile(m_dir / c.name);
        ASSERT_FALSE(read.Ok()) << c.name;
        EXPECT_EQ(read.Error(), c.error) << c.name;
    }
    EXPECT_EQ(eng::ReadWholeFile("/dev/zero").Error(), eng::FileReadError::NotAFile);
}

} // namespace
