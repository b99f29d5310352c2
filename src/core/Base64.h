#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace m3::Base64
{

[[nodiscard]] std::string Encode(std::string_view bytes); // standard alphabet, with padding
// nullopt unless the text is standard Base64 with correct padding (no white space, no URL alphabet).
[[nodiscard]] std::optional<std::string> Decode(std::string_view text);

} // namespace m3::Base64
