/*
 * Moves values from a parsed JSON object into the fields of a save record and turns records back
 * into text. The readers look a key up through Find, which treats an absent key and a null alike,
 * so the field keeps what it held. A field is written only after its value has passed the checks,
 * so a failed read leaves it untouched and gives the reason in error.
 */
#include "core/SaveJson.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace m3::SaveJson
{

namespace
{

// The pointer refers into object, so it holds only while object lives and is not changed.
const nlohmann::ordered_json* Find(const nlohmann::ordered_json& object, std::string_view key)
{
    auto it = object.find(std::string(key));
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

bool AsInt(const nlohmann::ordered_json& value, int& out)
{
    // Unsigned values are tested first, because reading one as int64 could wrap:
    // 18446744073709551615 would become -1 and pass the range check below.
    if (value.is_number_unsigned())
    {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    // A number written with a fraction is refused, even 5.0.
    if (!value.is_number_integer()) return false;
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

bool ReadInt(const nlohmann::ordered_json& object, std::string_view key, int& field, std::string& error)
{
    const nlohmann::ordered_json* value = Find(object, key);
    if (!value) return true;
    if (AsInt(*value, field)) return true;
    error = std::string(key) + " is not a 32-bit integer";
    return false;
}

bool ReadBool(const nlohmann::ordered_json& object, std::string_view key, bool& field, std::string& error)
{
    const nlohmann::ordered_json* value = Find(object, key);
    if (!value) return true;
    if (!value->is_boolean())
    {
        error = std::string(key) + " is not a boolean";
        return false;
    }
    field = value->get<bool>();
    return true;
}

bool ReadIntList(const nlohmann::ordered_json& object, std::string_view key, std::vector<int>& field,
                 std::string& error)
{
    const nlohmann::ordered_json* value = Find(object, key);
    if (!value) return true;
    if (!value->is_array())
    {
        error = std::string(key) + " is not a list";
        return false;
    }
    // Filled aside and moved in at the end, so a bad entry halfway leaves the default list whole.
    std::vector<int> list;
    list.reserve(value->size());
    for (const auto& entry : *value)
    {
        int v = 0;
        if (!AsInt(entry, v))
        {
            error = std::string(key) + " holds an entry that is not a 32-bit integer";
            return false;
        }
        list.push_back(v);
    }
    field = std::move(list);
    return true;
}

bool ReadBoolArray(const nlohmann::ordered_json& object, std::string_view key, bool* field, std::size_t count,
                   std::string& error)
{
    const nlohmann::ordered_json* value = Find(object, key);
    if (!value) return true;
    if (!value->is_array())
    {
        error = std::string(key) + " is not a list";
        return false;
    }
    // All entries are checked before the first write, including those past count.
    for (const auto& entry : *value)
        if (!entry.is_boolean())
        {
            error = std::string(key) + " holds an entry that is not a boolean";
            return false;
        }
    // With count 4, a list of two sets the first two and leaves the others; a list of six has its
    // last two ignored.
    for (std::size_t i = 0; i < count && i < value->size(); ++i)
        field[i] = (*value)[i].get<bool>();
    return true;
}

const nlohmann::ordered_json* FindObject(const nlohmann::ordered_json& object, std::string_view key, std::string& error)
{
    const nlohmann::ordered_json* value = Find(object, key);
    // nullptr alone does not tell absent from wrong type; error does, and it is not cleared here,
    // so it must be empty before the call.
    if (value && !value->is_object())
    {
        error = std::string(key) + " is not an object";
        return nullptr;
    }
    return value;
}

bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error)
{
    if (!eng::ParseJson(text, out, error)) return false;
    // Valid JSON such as a bare list or number is refused here, since the readers look values up
    // by key.
    if (!out.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    return true;
}

std::string Dump(const nlohmann::ordered_json& value)
{
    // Replace keeps a save writable even if a text field ever holds broken UTF-8; dump would throw.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Clamp(int& field, int lo, int hi, std::string_view name)
{
    // Expects lo <= hi. With a range of 0 to 100, -4 becomes 0 and 250 becomes 100.
    if (field >= lo && field <= hi) return;
    const int clamped = field < lo ? lo : hi;
    eng::LogWarn("save", "saved " + std::string(name) + " " + std::to_string(field) + " is out of range; set to " +
                             std::to_string(clamped));
    field = clamped;
}

} // namespace m3::SaveJson
