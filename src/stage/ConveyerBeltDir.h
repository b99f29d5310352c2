#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "stage/EnumNames.h"

namespace m3
{

// Side of a belt cell.
enum class ConveyerBeltDir : std::uint8_t
{
    Left = 0,
    Top = 1,
    Right = 2,
    Bottom = 3,
};

inline constexpr EnumNameTable<ConveyerBeltDir, 4> kConveyerBeltDirNames{{
    {ConveyerBeltDir::Left, "Left"},
    {ConveyerBeltDir::Top, "Top"},
    {ConveyerBeltDir::Right, "Right"},
    {ConveyerBeltDir::Bottom, "Bottom"},
}};

[[nodiscard]] constexpr auto EnumValues(ConveyerBeltDir) { return EnumValuesOf(kConveyerBeltDirNames); }

[[nodiscard]] constexpr const auto& NameTableOf(ConveyerBeltDir) { return kConveyerBeltDirNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<ConveyerBeltDir> ConveyerBeltDirFromName(std::string_view name)
{
    return EnumFromName(kConveyerBeltDirNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view ConveyerBeltDirName(ConveyerBeltDir value)
{
    return EnumToName(kConveyerBeltDirNames, value);
}

} // namespace m3
