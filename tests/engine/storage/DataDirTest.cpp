/*
 * Runs DefaultDataDir against a table of XDG_DATA_HOME values under a fixed HOME; ScopedEnv sets
 * the variables and puts the old ones back, so the result does not depend on the user's
 * environment.
 */
#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

// Sets or unsets an environment variable for one scope and restores it.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied into a string before the change below, since setenv and unsetenv may invalidate
        // the pointer from getenv.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DefaultDataDir, PrefersAnAbsoluteXdgDataHome)
{
    struct Case
    {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/m3/"},
        {"relative/data", "/home/player/.local/share/m3/"}, // invalid by the XDG rules: ignored
        {"", "/home/player/.local/share/m3/"},
        {nullptr, "/home/player/.local/share/m3/"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases)
    {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(eng::DefaultDataDir("m3").string(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
