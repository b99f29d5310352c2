/*
 * Feeds files from disk to the fuzz entries as an ordinary parameterised test. Each Target pairs
 * an entry with its seed folders; the test body collects the files kept for that target, then the
 * seeds, and hands each file's bytes to the entry in one call. Paths hang off M3_SOURCE_DIR, so
 * the working directory does not matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FuzzTargets.h"

// Replays, through the fuzzers' own entries, the seeds they start from and every input they ever crashed on
// (tests/fixtures/fuzz/<target>/). In the sanitizer build a memory fault there fails the run.
namespace
{

namespace fs = std::filesystem;
using Entry = int (*)(const std::uint8_t*, std::size_t);

struct Target
{
    const char* name;
    Entry entry;
    std::vector<const char*> seedDirs; // under the source root
};

// gtest finds this by argument lookup and prints the target's name in place of the raw bytes of
// the struct.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

std::vector<fs::path> FilesUnder(const fs::path& dir)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code form turns a missing folder into an empty list rather than an exception, so a
    // target without past crashes still runs.
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    return files;
}

class FuzzRegression : public ::testing::TestWithParam<Target>
{
};

TEST_P(FuzzRegression, SeedsAndPastCrashesRunCleanly)
{
    const Target& t = GetParam();
    const fs::path root = M3_SOURCE_DIR;
    std::vector<fs::path> inputs = FilesUnder(root / "tests/fixtures/fuzz" / t.name);
    const std::size_t crashes = inputs.size();
    for (const char* dir : t.seedDirs)
        for (fs::path& f : FilesUnder(root / dir))
            inputs.push_back(std::move(f));
    // Compared with the earlier count, so crash files alone cannot hide that no seed was found.
    ASSERT_GT(inputs.size(), crashes) << "no seeds for " << t.name;
    for (const fs::path& file : inputs)
    {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(t.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzRegression,
    ::testing::Values(Target{"stage", &m3::fuzz::StageLoader, {"assets/Data/Stage", "tests/fixtures/stage"}},
                      Target{"table", &m3::fuzz::TableParser, {"assets/Table"}},
                      Target{"store", &m3::fuzz::StoreDecoder, {"tests/fixtures/store"}},
                      Target{"script", &m3::fuzz::ScriptParser, {"tests/fixtures/script"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
