#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace m3::NumberText
{

// Decimal integers as the tables and the preference store hold them: surrounding white space (a carriage return
// left at a line's end among it) and one leading '+' or '-' are accepted; nothing else, and no overflow.
[[nodiscard]] std::optional<std::int32_t> ParseInt32(std::string_view text);
[[nodiscard]] std::optional<std::int64_t> ParseInt64(std::string_view text);
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text); // finite values only

[[nodiscard]] std::string FormatFloat(float value); // the shortest text that reads back the same float

} // namespace m3::NumberText
