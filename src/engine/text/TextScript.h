#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace eng
{

// The scripts that get a font chain of their own. Latin also covers Cyrillic, Greek and everything without a
// chain of its own; Common marks characters that take the font of the text around them (spaces, digits, marks).
enum class TextScript : std::uint8_t
{
    Latin,
    Arabic,
    Hebrew,
    Thai,
    Cjk,
    Devanagari,
    Common,
};
inline constexpr std::size_t kFontScriptCount = 6; // the scripts before Common

inline constexpr std::array<std::pair<TextScript, std::string_view>, kFontScriptCount> kTextScriptNames{{
    {TextScript::Latin, "Latin"},
    {TextScript::Arabic, "Arabic"},
    {TextScript::Hebrew, "Hebrew"},
    {TextScript::Thai, "Thai"},
    {TextScript::Cjk, "Cjk"},
    {TextScript::Devanagari, "Devanagari"},
}};

// Font script by name ("Latin", "Arabic", "Hebrew", "Thai", "Cjk", "Devanagari"); nullopt for anything else.
[[nodiscard]] constexpr std::optional<TextScript> TextScriptFromName(std::string_view name)
{
    for (auto [value, text] : kTextScriptNames)
        if (text == name) return value;
    return std::nullopt;
}

[[nodiscard]] TextScript ScriptOfChar(char32_t c);
[[nodiscard]] bool IsSpaceChar(char32_t c);     // breakable white space (not the no-break space)
[[nodiscard]] bool IsCombiningChar(char32_t c); // marks that belong to the character before them
// Whether a line may break between two adjacent characters (spaces are handled by the caller).
[[nodiscard]] bool CanBreakBetween(char32_t before, char32_t after);

} // namespace eng
