/*
 * Numbers the goal families and maps them to and from their stored names, through one table that
 * serves both directions.
 */
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "stage/EnumNames.h"

namespace m3
{

// Goal family.
enum class MissionType : std::uint8_t
{
    // Default of MissionInfo::type, and also the zero value, so a goal without a type key is read
    // as OrderN.
    OrderN = 0,
    OrderS = 1,
    Wafer = 2,
    Food = 3,
    Bear = 4,
    IceCream = 5,
    Jam = 6,
    Stele = 7,
};

inline constexpr EnumNameTable<MissionType, 8> kMissionTypeNames{{
    {MissionType::OrderN, "OrderN"},
    {MissionType::OrderS, "OrderS"},
    {MissionType::Wafer, "Wafer"},
    {MissionType::Food, "Food"},
    {MissionType::Bear, "Bear"},
    {MissionType::IceCream, "IceCream"},
    {MissionType::Jam, "Jam"},
    {MissionType::Stele, "Stele"},
}};

[[nodiscard]] constexpr auto EnumValues(MissionType) { return EnumValuesOf(kMissionTypeNames); }

// Found through the type of the argument, which lets the JSON code handle this enumeration without
// naming it.
[[nodiscard]] constexpr const auto& NameTableOf(MissionType) { return kMissionTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<MissionType> MissionTypeFromName(std::string_view name)
{
    // A number in text form, such as "3", is not a name and gives nullopt.
    return EnumFromName(kMissionTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view MissionTypeName(MissionType value)
{
    return EnumToName(kMissionTypeNames, value);
}

} // namespace m3
