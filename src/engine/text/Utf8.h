#pragma once
#include <string>
#include <string_view>

namespace eng
{

// Decodes UTF-8; each malformed byte, overlong form, surrogate or out-of-range value becomes U+FFFD.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);
// Encodes code points as UTF-8; invalid values are written as U+FFFD.
[[nodiscard]] std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);

} // namespace eng
