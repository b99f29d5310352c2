#pragma once
#include <filesystem>
#include <optional>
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

// A store in memory that records what is done to it, in order ("set <key>", "flush", "copy aside"), and can be
// told to fail every read as a store on disk does when its file is damaged.
class RecordingStore final : public eng::IKeyValueStore
{
public:
    [[nodiscard]] eng::StoreRead Read(std::string_view key) const override
    {
        if (unreadable) return eng::StoreRead::Fail(eng::StoreError::Unreadable);
        return inner.Read(key);
    }
    void Set(std::string_view key, std::string_view value) override
    {
        ops.push_back("set " + std::string(key));
        inner.Set(key, value);
    }
    void Delete(std::string_view key) override
    {
        ops.push_back("delete " + std::string(key));
        inner.Delete(key);
    }
    void DeleteAll() override
    {
        ops.emplace_back("delete all");
        inner.DeleteAll();
    }
    bool Flush() override
    {
        ops.emplace_back("flush");
        return inner.Flush();
    }
    std::optional<std::filesystem::path> KeepCopyAside() override
    {
        ops.emplace_back("copy aside");
        return std::filesystem::path("store.db.damaged-copy");
    }

    eng::MemoryKeyValueStore inner;
    std::vector<std::string> ops;
    bool unreadable = false;
};

} // namespace m3::test
