#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The one way the game turns JSON text into a document. Files and saves are outside input: a document that nests
// deeper than kJsonMaxDepth is refused while it is read, before the part built so far grows deep enough for the
// library's recursive copies and dumps to run out of stack, and objects are filled in linear time whatever the
// number of their keys.
namespace eng
{

inline constexpr int kJsonMaxDepth = 128; // arrays and objects open at once; real content nests below 20

// Parses text into out (a leading UTF-8 byte-order mark is dropped). False with a short reason in error, and out
// null, when the text is not JSON or nests too deep; the reason names a byte offset, never the text (settings
// files hold secrets). A repeated key keeps its first place and its last value.
[[nodiscard]] bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
[[nodiscard]] bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error);

} // namespace eng
