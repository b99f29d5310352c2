#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Language.h"

namespace m3
{

// How a language writes numbers: the mark between groups of three digits and the decimal mark.
struct NumberStyle
{
    std::string_view group;
    std::string_view decimal;
};

// French, Russian, Polish and Ukrainian group with a narrow no-break space (U+202F), which the game's fonts have.
inline constexpr std::string_view kNarrowSpace = "\u202F";

[[nodiscard]] NumberStyle NumberStyleOf(Language language);

// Every number shown on screen goes through these: counts, scores, coins, prices in coins.
[[nodiscard]] std::string FormatN0(std::int64_t value);                    // in the chosen language ("30.530")
[[nodiscard]] std::string FormatN0(std::int64_t value, Language language); // 30530 -> "30,530" (en), "30.530" (de)
// A real number with that many decimals (0 to 9), rounded half away from zero: 1234.5 -> "1,234.5", "1.234,5".
[[nodiscard]] std::string FormatNumber(double value, int decimals, Language language);

} // namespace m3
