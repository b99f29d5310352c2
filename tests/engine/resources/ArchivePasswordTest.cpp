#include "engine/resources/ArchivePassword.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(ArchivePassword, DecodesHexPairsAsUtf16LittleEndian)
{
    struct Case
    {
        const char* setting;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"6d0033002d006b00", "m3-k"},
        {"6D0033002D006B00", "m3-k"},     // upper-case digits
        {"410042004", "AB"},              // odd last digit ignored
        {"41004200430", "AB"},            // ...and a lone byte is half a character
        {"e9006800", "\xC3\xA9h"},        // U+00E9
        {"ac20", "\xE2\x82\xAC"},         // U+20AC, both bytes significant
        {"3dd800de", "\xF0\x9F\x98\x80"}, // surrogate pair -> U+1F600
        {"3dd84100", "\xEF\xBF\xBD"
                     "A"}, // lone high surrogate -> U+FFFD
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::ArchivePasswordFromSetting(c.setting), c.expected) << c.setting;
}

TEST(ArchivePassword, NonHexSettingLogsWithoutTheValueAndGivesNoPassword)
{
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view msg) { lines.emplace_back(msg); });
    EXPECT_EQ(eng::ArchivePasswordFromSetting("41zz4200"), "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("41zz"), std::string::npos);
}

} // namespace
