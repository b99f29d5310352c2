#include <gtest/gtest.h>

#include <string>

#include "engine/text/FontCache.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextScript.h"

namespace
{

// Every size and look of a font stays open, with its glyphs, only while it is among the most recently used:
// a game that shows numbers at many sizes must not keep them all.
TEST(FontCache, KeepsOnlyTheMostRecentlyUsedFontsOpen)
{
    eng::FontCache cache;
    ASSERT_TRUE(cache.IsReady());
    const std::string path = eng::FontSet::FindSystem().Chain(eng::TextScript::Latin).front();
    const int file = cache.FileId(path);
    ASSERT_GE(file, 0) << path;

    constexpr int kFirst = 8;
    const int count = static_cast<int>(eng::FontCache::kMaxOpenFonts) + 12;
    for (int size = kFirst; size < kFirst + count; ++size)
    {
        ASSERT_NE(cache.Get(file, 0, size, false, 0), nullptr) << size;
        (void)cache.Get(file, 0, kFirst, false, 0); // the first size stays in use all along
    }
    EXPECT_EQ(cache.OpenFonts(), static_cast<std::size_t>(count)); // open until the cache is trimmed
    cache.Trim();
    ASSERT_EQ(cache.OpenFonts(), eng::FontCache::kMaxOpenFonts);

    const struct
    {
        const char* what;
        int size;
        bool open;
    } cases[] = {
        {"in use all along", kFirst, true},
        {"opened last", kFirst + count - 1, true},
        {"the oldest of the rest", kFirst + 1, false},
        {"the newest of those closed", kFirst + count - static_cast<int>(eng::FontCache::kMaxOpenFonts), false},
        {"the oldest still open", kFirst + count - static_cast<int>(eng::FontCache::kMaxOpenFonts) + 1, true},
    };
    for (const auto& c : cases)
    {
        eng::FontCache probe; // the same opening order, asked about one size
        const int f = probe.FileId(path);
        for (int size = kFirst; size < kFirst + count; ++size)
        {
            (void)probe.Get(f, 0, size, false, 0);
            (void)probe.Get(f, 0, kFirst, false, 0);
        }
        probe.Trim();
        const std::size_t before = probe.OpenFonts();
        (void)probe.Get(f, 0, c.size, false, 0); // a font still open is found; a closed one opens again
        EXPECT_EQ(probe.OpenFonts() == before, c.open) << c.what;
    }
}

} // namespace
