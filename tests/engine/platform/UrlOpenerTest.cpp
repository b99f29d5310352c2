// Which addresses the game hands to the desktop, and that the desktop's opener really receives them: with
// xdg-open's BROWSER pointing at a script that writes down what it was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/UrlOpener.h"

namespace
{

TEST(UrlOpener, OnlyHttpsMailtoAndTheStoreSchemeAreOpened)
{
    struct Case
    {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://m3.example.com/legal/privacy", true},
        {"HTTPS://m3.example.com", true},
        {"mailto:support@m3.example.com?subject=m3", true},
        {"market://details?id=com.example.m3", true},
        {"http://m3.example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://m3.example.com", false},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"https://m3.example.com/a b", false},
        {"https://m3.example.com/\n--help", false},
        {"xdg-open", false},
    };
    eng::RecordingUrlOpener opener;
    for (const Case& c : cases)
    {
        opener.opened.clear();
        EXPECT_EQ(eng::OpenLink(&opener, c.url), c.opened) << c.url;
        EXPECT_EQ(opener.opened.size(), c.opened ? 1u : 0u) << c.url;
    }
    EXPECT_FALSE(eng::OpenLink(nullptr, "https://m3.example.com")); // no opener: nothing, no crash
}

TEST(UrlOpener, EscapingLeavesOnlyUnreservedCharacters)
{
    EXPECT_EQ(eng::EscapeUrlComponent("Support Mail.\nApp+1 & x=y~_-"), "Support%20Mail.%0AApp%2B1%20%26%20x%3Dy~_-");
    EXPECT_EQ(eng::EscapeUrlComponent("é"), "%C3%A9");
    EXPECT_EQ(eng::EscapeUrlComponent(""), "");
}

// The desktop's own opener, through xdg-open, with a recording "browser".
TEST(UrlOpener, TheSystemOpenerHandsTheAddressToTheDesktopAndRefusedOnesNeverReachIt)
{
    if (std::system("command -v xdg-open >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdg-open is not installed";
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("m3-url-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path log = dir / "opened.txt";
    const std::filesystem::path browser = dir / "browser.sh";
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log.string() << "'\n";
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    // xdg-open outside a desktop session hands the address to $BROWSER.
    setenv("BROWSER", browser.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_CURRENT_DESKTOP", "", 1);

    eng::SystemUrlOpener system;
    EXPECT_FALSE(eng::OpenLink(&system, "file:///etc/passwd"));
    EXPECT_TRUE(eng::OpenLink(&system, "https://m3.example.com/legal/terms"));
    std::string seen;
    for (int i = 0; i < 200 && seen.empty(); ++i) // the opener runs in a process of its own
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(log);
        std::stringstream all;
        all << in.rdbuf();
        seen = all.str();
    }
    EXPECT_EQ(seen, "https://m3.example.com/legal/terms\n");
    std::filesystem::remove_all(dir);
}

} // namespace
