#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Field readers for the save records. A key that is absent or null leaves the field at the constructor's value; a
// present value of the wrong type or range makes the read fail with a short reason in error (the record then does
// not fit and the caller treats the entry as unreadable).
namespace m3::SaveJson
{

[[nodiscard]] bool ReadInt(const nlohmann::ordered_json& object, std::string_view key, int& field, std::string& error);
[[nodiscard]] bool ReadBool(const nlohmann::ordered_json& object, std::string_view key, bool& field,
                            std::string& error);
// A list in the file replaces the default list whole.
[[nodiscard]] bool ReadIntList(const nlohmann::ordered_json& object, std::string_view key, std::vector<int>& field,
                               std::string& error);
// A fixed array takes the first entries of the file's list; entries the file lacks keep their defaults.
[[nodiscard]] bool ReadBoolArray(const nlohmann::ordered_json& object, std::string_view key, bool* field,
                                 std::size_t count, std::string& error);
// The object under key, or nullptr when absent or null; error set (and nullptr) when present and not an object.
[[nodiscard]] const nlohmann::ordered_json* FindObject(const nlohmann::ordered_json& object, std::string_view key,
                                                       std::string& error);
// Parses text (a leading UTF-8 byte-order mark is dropped) and checks that it is an object.
[[nodiscard]] bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error);
[[nodiscard]] std::string Dump(const nlohmann::ordered_json& value); // compact text
// Brings a read value into [lo, hi] with a log line naming the field (a value the game cannot show or reach is
// taken as the nearest one it can).
void Clamp(int& field, int lo, int hi, std::string_view name);

} // namespace m3::SaveJson
