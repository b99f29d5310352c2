#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace eng
{

// Why a read gave no answer. It says nothing about the key: the store itself could not be read, so the caller must
// not take the key for absent and write a default over what may still be there.
enum class StoreError : std::uint8_t
{
    Unreadable,
};

// A value, nullopt when the key has none, or StoreError::Unreadable.
using StoreRead = Result<std::optional<std::string>, StoreError>;

// Fault injection: called just before each write reaches the store (and once after a flush has committed), with
// the kind of write ("set", "save", "begin", "row", "commit", "committed"). Tests end the process there to prove
// that what belongs together is kept whole or not at all. Empty in the game.
using StoreFaultHook = std::function<void(std::string_view step)>;

// A persistent store of text values by text key. Set/Delete take effect for Read at once; Flush makes them durable.
class IKeyValueStore
{
public:
    virtual ~IKeyValueStore() = default;
    [[nodiscard]] virtual StoreRead Read(std::string_view key) const = 0;
    // Read with an unreadable store folded into "absent", for callers to whom the difference does not matter.
    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const
    {
        StoreRead read = Read(key);
        if (!read) return std::nullopt;
        return std::move(read.Value());
    }
    [[nodiscard]] bool Has(std::string_view key) const { return Get(key).has_value(); }
    virtual void Set(std::string_view key, std::string_view value) = 0;
    virtual void Delete(std::string_view key) = 0; // harmless when absent
    virtual void DeleteAll() = 0;
    // true when every change is on disk. false keeps the changes pending; the store logs why.
    virtual bool Flush() = 0;
    // Writes the changes that another program's lock held back. Cheap when nothing waits; call once per frame.
    virtual void RetryPending() {}
    // Copies the store's file aside (timestamped, next to it) before a caller writes over a value it could not use.
    // Copies at most once until the next write reaches the disk. The copy, or nullopt when there is no file or the
    // copy failed.
    virtual std::optional<std::filesystem::path> KeepCopyAside() { return std::nullopt; }
};

// In memory, for tests and as the fallback when the store on disk cannot be opened.
class MemoryKeyValueStore final : public IKeyValueStore
{
public:
    [[nodiscard]] StoreRead Read(std::string_view key) const override
    {
        auto it = m_values.find(key);
        if (it == m_values.end()) return std::optional<std::string>{};
        return std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, std::string_view value) override { m_values[std::string(key)] = value; }
    void Delete(std::string_view key) override
    {
        auto it = m_values.find(key);
        if (it != m_values.end()) m_values.erase(it);
    }
    void DeleteAll() override { m_values.clear(); }
    bool Flush() override
    {
        ++m_flushes;
        return true;
    }
    [[nodiscard]] int FlushCount() const { return m_flushes; }
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& All() const { return m_values; }

private:
    std::map<std::string, std::string, std::less<>> m_values;
    int m_flushes = 0;
};

} // namespace eng
