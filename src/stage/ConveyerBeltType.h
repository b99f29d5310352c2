#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "stage/EnumNames.h"

namespace m3
{

// Place of a belt cell in its chain.
enum class ConveyerBeltType : std::uint8_t
{
    Start = 0,
    Mid = 1,
    End = 2,
};

inline constexpr EnumNameTable<ConveyerBeltType, 3> kConveyerBeltTypeNames{{
    {ConveyerBeltType::Start, "Start"},
    {ConveyerBeltType::Mid, "Mid"},
    {ConveyerBeltType::End, "End"},
}};

[[nodiscard]] constexpr auto EnumValues(ConveyerBeltType) { return EnumValuesOf(kConveyerBeltTypeNames); }

[[nodiscard]] constexpr const auto& NameTableOf(ConveyerBeltType) { return kConveyerBeltTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<ConveyerBeltType> ConveyerBeltTypeFromName(std::string_view name)
{
    return EnumFromName(kConveyerBeltTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view ConveyerBeltTypeName(ConveyerBeltType value)
{
    return EnumToName(kConveyerBeltTypeNames, value);
}

} // namespace m3
