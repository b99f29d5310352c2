#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "stage/EnumNames.h"

namespace m3
{

// Piece colour; Rnd is drawn from the stage's colour pool at set-up.
enum class ColorType : std::uint8_t
{
    None = 0,
    RED = 1,
    YELLOW = 2,
    GREEN = 3,
    BLUE = 4,
    PURPLE = 5,
    ORANGE = 6,
    Rnd = 7,
};

inline constexpr EnumNameTable<ColorType, 8> kColorTypeNames{{
    {ColorType::None, "None"},
    {ColorType::RED, "RED"},
    {ColorType::YELLOW, "YELLOW"},
    {ColorType::GREEN, "GREEN"},
    {ColorType::BLUE, "BLUE"},
    {ColorType::PURPLE, "PURPLE"},
    {ColorType::ORANGE, "ORANGE"},
    {ColorType::Rnd, "Rnd"},
}};

[[nodiscard]] constexpr auto EnumValues(ColorType) { return EnumValuesOf(kColorTypeNames); }

[[nodiscard]] constexpr const auto& NameTableOf(ColorType) { return kColorTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<ColorType> ColorTypeFromName(std::string_view name)
{
    return EnumFromName(kColorTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view ColorTypeName(ColorType value) { return EnumToName(kColorTypeNames, value); }

} // namespace m3
