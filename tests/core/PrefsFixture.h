#pragma once
#include <string>
#include <vector>

#include "core/SecurityPlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace m3::test
{

// Secrets of the test's own, so that the pinned stored forms do not depend on the shipped settings.
inline SecurityPlayerPrefs::Secrets TestSecrets()
{
    SecurityPlayerPrefs::Secrets s;
    s.keyA = "TestKeyA0123456789abcdefghijABCDEFGHIJ";
    s.keyB = "testkeyb0123456789abcdefghijkl";
    s.salt = {1, 2, 3, 4, 5, 6, 7, 8};
    return s;
}

inline SecurityPlayerPrefs::Secrets OtherSecrets()
{
    SecurityPlayerPrefs::Secrets s = TestSecrets();
    s.keyA[0] = 'X';
    return s;
}

// Collects log lines of warning level and above.
struct LogCapture
{
    std::vector<std::string> lines;
    eng::ScopedLogSink sink{[this](eng::LogLevel level, std::string_view tag, std::string_view message)
                            {
                                if (level != eng::LogLevel::Log)
                                    lines.push_back(std::string(tag) + ": " + std::string(message));
                            }};
    [[nodiscard]] bool Contains(std::string_view part) const
    {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace m3::test
