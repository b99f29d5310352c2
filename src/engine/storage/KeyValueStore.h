#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng
{

// A persistent store of text values by text key. Set/Delete take effect for Get at once; Flush makes them durable.
class IKeyValueStore
{
public:
    virtual ~IKeyValueStore() = default;
    [[nodiscard]] virtual std::optional<std::string> Get(std::string_view key) const = 0; // nullopt when absent
    [[nodiscard]] virtual bool Has(std::string_view key) const = 0;
    virtual void Set(std::string_view key, std::string_view value) = 0;
    virtual void Delete(std::string_view key) = 0; // harmless when absent
    virtual void DeleteAll() = 0;
    virtual bool Flush() = 0; // false on a write failure
};

// In memory, for tests and as the fallback when the store on disk cannot be opened.
class MemoryKeyValueStore final : public IKeyValueStore
{
public:
    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const override
    {
        auto it = m_values.find(key);
        if (it == m_values.end()) return std::nullopt;
        return it->second;
    }
    [[nodiscard]] bool Has(std::string_view key) const override { return m_values.find(key) != m_values.end(); }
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
