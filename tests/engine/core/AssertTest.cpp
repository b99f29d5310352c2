#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace
{

std::vector<std::string>& Handled()
{
    static std::vector<std::string> lines;
    return lines;
}

// Puts a recording handler in place of the test programs' own for one test.
struct RecordingHandler
{
    eng::AssertHandler previous = eng::SetAssertHandler([](std::string_view line) { Handled().emplace_back(line); });
    RecordingHandler() { Handled().clear(); }
    ~RecordingHandler() { eng::SetAssertHandler(previous); }
    RecordingHandler(const RecordingHandler&) = delete;
    RecordingHandler& operator=(const RecordingHandler&) = delete;
};

// A kept rule logs nothing, reaches no handler, and its condition runs once.
TEST(EngAssert, AKeptRuleIsSilentAndItsConditionRunsOnce)
{
    RecordingHandler handler;
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view msg) { lines.emplace_back(msg); });
    int checks = 0;
    ENG_ASSERT(++checks == 1, "checked once");
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(Handled().empty());
}

// A broken rule is logged as an error naming the rule, the condition and the place, then handed to the handler,
// and the code after it runs on.
TEST(EngAssert, ABrokenRuleIsLoggedThenHandedToTheHandler)
{
    RecordingHandler handler;
    std::vector<std::string> lines;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view tag, std::string_view msg)
        { lines.push_back(std::to_string(static_cast<int>(level)) + std::string(tag) + ":" + std::string(msg)); });
    const int liveCount = -1;
    ENG_ASSERT(liveCount >= 0, "a live count never goes below zero");
    ASSERT_EQ(lines.size(), 1u);
    const std::string expected = "broken rule: a live count never goes below zero (liveCount >= 0) at ";
    EXPECT_EQ(lines[0].rfind(std::to_string(static_cast<int>(eng::LogLevel::Error)) + "assert:" + expected, 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("AssertTest.cpp:"), std::string::npos) << lines[0];
    ASSERT_EQ(Handled().size(), 1u);
    EXPECT_EQ(Handled()[0].rfind(expected, 0), 0u) << Handled()[0];
}

// Without a handler a debug build stops at the broken rule; the shipped game logs it and goes on.
TEST(EngAssert, WithoutAHandlerOnlyADebugBuildAborts)
{
    const eng::AssertHandler previous = eng::SetAssertHandler(nullptr);
    if (eng::AssertsAbort())
    {
        EXPECT_DEATH(ENG_ASSERT(1 + 1 == 3, "sums hold"), "broken rule: sums hold \\(1 \\+ 1 == 3\\)");
    }
    else
    {
        std::vector<std::string> lines;
        eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view msg)
                                { lines.emplace_back(msg); });
        ENG_ASSERT(1 + 1 == 3, "sums hold");
        EXPECT_EQ(lines.size(), 1u);
    }
    eng::SetAssertHandler(previous);
}

} // namespace
