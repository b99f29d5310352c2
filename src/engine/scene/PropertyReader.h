#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace eng
{

// Reads the "properties" object of a template component. Every Read leaves a missing key as it is and reports a
// value of the wrong type; Finish then refuses any key nobody read, so a misspelt property is a load error
// instead of a default that silently wins. The first error is kept; later reads do nothing and return false.
class PropertyReader
{
public:
    explicit PropertyReader(const nlohmann::json& properties); // an object (an empty one when there is none)
    // The reader keeps a reference: a temporary document would be gone before the first read.
    explicit PropertyReader(nlohmann::json&& properties) = delete;

    bool Read(const char* key, float& out);
    bool Read(const char* key, int& out);
    bool Read(const char* key, bool& out);
    bool Read(const char* key, std::string& out);
    bool Read(const char* key, Vec2& out);
    bool Read(const char* key, Vec3& out);
    bool Read(const char* key, Color& out); // [r, g, b] or [r, g, b, a]
    bool Read(const char* key, std::vector<std::string>& out);
    // A name from a table of (value, name) pairs; an unknown name is an error that lists the known ones.
    template <class E, std::size_t N>
    bool ReadName(const char* key, const std::array<std::pair<E, std::string_view>, N>& table, E& out)
    {
        if (!Has(key)) return Ok();
        std::string name;
        if (!Read(key, name)) return false;
        for (const auto& [value, text] : table)
            if (text == name)
            {
                out = value;
                return true;
            }
        std::string known;
        for (const auto& entry : table)
            known += (known.empty() ? "" : ", ") + std::string(entry.second);
        return Fail("\"" + std::string(key) + "\" must be one of " + known + ", not \"" + name + "\"");
    }
    // A value the caller reads itself; null when absent. Either way the key counts as known.
    [[nodiscard]] const nlohmann::json* Take(const char* key);
    [[nodiscard]] bool Has(const char* key) const;

    bool Fail(std::string why); // a check of the caller's own; keeps the first error, returns false
    [[nodiscard]] bool Ok() const { return m_error.empty(); }
    // True when every read went well and every key of the object was read or taken.
    [[nodiscard]] bool Finish();
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    bool Note(const char* key); // marks the key known; false after an error
    const nlohmann::json& m_props;
    std::vector<std::string> m_known;
    std::string m_error;
};

} // namespace eng
