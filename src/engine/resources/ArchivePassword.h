#pragma once
#include <string>
#include <string_view>

namespace eng
{

// The archive password from its setting: hexadecimal digit pairs (an odd last digit is ignored) that spell UTF-16LE
// text. Returns that text as UTF-8 bytes, which is what the zip library receives. Logs and returns "" when the
// setting holds a character that is not a hex digit.
[[nodiscard]] std::string ArchivePasswordFromSetting(std::string_view hexUtf16le);

} // namespace eng
