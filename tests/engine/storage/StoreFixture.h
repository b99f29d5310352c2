/*
 * Shared ground for the storage tests: a folder of their own, raw file access and a record of
 * warnings. SetUp builds the folder before a test and TearDown removes it, while the byte helpers
 * let a test damage a store file or compare it exactly. WarningLines collects messages from its
 * construction on, so it is created just before the step whose log matters.
 */
#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace eng::test
{

// A fresh folder per test, removed afterwards, and the store file's path in it.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterized tests contain slashes, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes that run at the same time apart.
        m_dir = std::filesystem::temp_directory_path() / ("m3-storage-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test may have taken write permission from the folder, and without it the entries could
        // not be deleted. The error code keeps both calls from throwing.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    [[nodiscard]] std::filesystem::path File() const { return m_dir / "store.db"; }

    std::filesystem::path m_dir;
};

inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Files in dir whose names start with prefix, sorted.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir, const std::string& prefix)
{
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
    // Directory iteration has no defined order.
    std::sort(out.begin(), out.end());
    return out;
}

// Every log line of warning level and above.
struct WarningLines
{
    std::vector<std::string> lines;
    // The sink captures this and appends to lines, so lines is declared first and outlives it.
    ScopedLogSink sink{[this](LogLevel level, std::string_view, std::string_view message)
                       {
                           if (level != LogLevel::Log) lines.emplace_back(message);
                       }};
};

} // namespace eng::test
