#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace
{

// A kept rule logs nothing and its condition runs once, in every build.
TEST(EngAssert, AKeptRuleIsSilentAndItsConditionRunsOnce)
{
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view msg) { lines.emplace_back(msg); });
    int checks = 0;
    ENG_ASSERT(++checks == 1, "checked once");
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(lines.empty());
}

// A broken rule names the rule, the condition and the place. Debug builds stop there; the shipped game logs and
// goes on past it.
TEST(EngAssert, ABrokenRuleIsLoggedThenAbortsOnlyWhereAssertsAbort)
{
    const int liveCount = -1;
    if (eng::AssertsAbort())
    {
        EXPECT_DEATH(ENG_ASSERT(liveCount >= 0, "a live count never goes below zero"),
                     "broken rule: a live count never goes below zero \\(liveCount >= 0\\) at .*AssertTest\\.cpp");
        return;
    }
    std::vector<std::string> lines;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view tag, std::string_view msg)
        { lines.push_back(std::to_string(static_cast<int>(level)) + std::string(tag) + ":" + std::string(msg)); });
    ENG_ASSERT(liveCount >= 0, "a live count never goes below zero");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(std::to_string(static_cast<int>(eng::LogLevel::Error)) +
                                 "assert:broken rule: a live "
                                 "count never goes below zero (liveCount >= 0) at ",
                             0),
              0u)
        << lines[0];
    EXPECT_NE(lines[0].find("AssertTest.cpp:"), std::string::npos) << lines[0];
}

} // namespace
