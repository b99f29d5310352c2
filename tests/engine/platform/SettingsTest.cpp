/*
 * Checks where a setting's value comes from and what reaches the log. Tests write a JSON file into
 * a scratch directory, load it and ask for keys; a value given through Set beats an environment
 * variable, which beats the file. Log lines are caught as well, because they may report ignored
 * keys and bad files but must not repeat what the file holds.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Gives each test its own directory, named after the process and the test, so tests running at the
// same time don't overwrite each other's files.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("m3-settings-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a variable left behind would override
        // settings in later tests.
        for (const char* name : m_env)
            unsetenv(name);
        fs::remove_all(m_dir);
    }
    fs::path WriteFile(const std::string& text) const
    {
        const fs::path file = m_dir / "settings.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads it. A second call in the same test replaces the file.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Variables set here are removed after the test; none of them exist in a normal environment.
    void SetEnv(const char* name, const char* value)
    {
        setenv(name, value, 1);
        m_env.push_back(name);
    }

    fs::path m_dir;
    // Holds the bare pointers, so names passed to SetEnv must live until TearDown; string literals
    // do.
    std::vector<const char*> m_env;
};

TEST_F(SettingsTest, ReadsTextValuesAndScalars)
{
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view msg) { lines.emplace_back(msg); });
    const auto settings = eng::Settings::Load(WriteFile(R"({
        "zipCode": "6d003300",
        "timeServerPort": 123,
        "useMarker": true,
        "nested": {"hidden": "s3cret"},
        "list": ["s3cret"]
    })"));

    EXPECT_EQ(settings.Get("zipCode"), "6d003300");
    EXPECT_EQ(settings.Get("timeServerPort"), "123");
    EXPECT_EQ(settings.Get("useMarker"), "true");
    EXPECT_EQ(settings.Get("nested"), std::nullopt);
    EXPECT_EQ(settings.Get("absent"), std::nullopt);
    EXPECT_EQ(settings.GetOr("absent", "fallback"), "fallback");
    EXPECT_EQ(settings.GetOr("zipCode", "fallback"), "6d003300");

    ASSERT_EQ(lines.size(), 2u); // one per ignored key, and never a value
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(SettingsTest, EnvironmentOverridesFileAndSetOverridesBoth)
{
    auto settings = eng::Settings::Load(WriteFile(R"({"zipCode": "file", "time.server-host": "file", "x": "file"})"));
    // Set after Load and still effective, so Get has to look at the environment on each call. The
    // variable's name is M3_ plus the key in capitals, with dots and dashes turned into
    // underscores: time.server-host becomes M3_TIME_SERVER_HOST.
    SetEnv("M3_ZIPCODE", "env");
    SetEnv("M3_TIME_SERVER_HOST", "env-host");
    SetEnv("M3_ONLYINENV", "env-only");
    SetEnv("M3_X", ""); // empty: not an override

    EXPECT_EQ(settings.Get("zipCode"), "env");
    EXPECT_EQ(settings.Get("time.server-host"), "env-host");
    EXPECT_EQ(settings.Get("onlyInEnv"), "env-only");
    EXPECT_EQ(settings.Get("x"), "file");

    settings.Set("zipCode", "command line");
    EXPECT_EQ(settings.Get("zipCode"), "command line");
    settings.Set("brandNew", "cli");
    EXPECT_EQ(settings.Get("brandNew"), "cli");
}

TEST_F(SettingsTest, BadFilesLogOnceAndLeaveNoValues)
{
    const std::string cases[] = {
        R"({"zipCode": "s3cret", )", // cut short
        R"(["s3cret"])",             // not an object
        "",
    };
    for (const std::string& text : cases)
    {
        std::vector<std::string> lines;
        eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        const auto settings = eng::Settings::Load(WriteFile(text));
        // In the cut-short text the key comes before the break, so a half-read file must not leave
        // its value behind.
        EXPECT_EQ(settings.Get("zipCode"), std::nullopt) << text;
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].find("s3cret"), std::string::npos) << lines[0];
    }

    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    // A file that doesn't exist is treated like a bad one: one log line and no values.
    const auto missing = eng::Settings::Load(m_dir / "absent.json");
    EXPECT_EQ(missing.Get("zipCode"), std::nullopt);
    EXPECT_EQ(lines.size(), 1u);
}

} // namespace
