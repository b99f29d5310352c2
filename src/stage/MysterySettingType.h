/*
 * Numbers the weight sets of the mystery pieces, each value being a row index in
 * MysteryData::List_Prob. The rows carry no names in their file, so their order there must follow
 * these numbers: row 3 holds the weights of Mystery_Hard.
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

// Row of the mystery weight file.
enum class MysterySettingType : std::uint8_t
{
    Mystery_Basic = 0,
    Mystery_Easy = 1,
    Mystery_Normal = 2,
    Mystery_Hard = 3,
    Mystery_Candy = 4,
    Mystery_Special = 5,
    // Written with a small c, unlike the next name; lookups mind case, so both spellings must stay
    // as they are for stored names to be found.
    Mystery_Icecream = 6,
    Mystery_IceCreamCreator = 7,
    Mystery_Bear = 8,
    Mystery_Empty = 9,
};

// A static_assert in MysteryData ties the size of this table to kRows. Adding a setting means
// raising both, and a weight file with ten rows is then refused by CheckWeights.
inline constexpr EnumNameTable<MysterySettingType, 10> kMysterySettingTypeNames{{
    {MysterySettingType::Mystery_Basic, "Mystery_Basic"},
    {MysterySettingType::Mystery_Easy, "Mystery_Easy"},
    {MysterySettingType::Mystery_Normal, "Mystery_Normal"},
    {MysterySettingType::Mystery_Hard, "Mystery_Hard"},
    {MysterySettingType::Mystery_Candy, "Mystery_Candy"},
    {MysterySettingType::Mystery_Special, "Mystery_Special"},
    {MysterySettingType::Mystery_Icecream, "Mystery_Icecream"},
    {MysterySettingType::Mystery_IceCreamCreator, "Mystery_IceCreamCreator"},
    {MysterySettingType::Mystery_Bear, "Mystery_Bear"},
    {MysterySettingType::Mystery_Empty, "Mystery_Empty"},
}};

[[nodiscard]] constexpr auto EnumValues(MysterySettingType) { return EnumValuesOf(kMysterySettingTypeNames); }

[[nodiscard]] constexpr const auto& NameTableOf(MysterySettingType) { return kMysterySettingTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<MysterySettingType> MysterySettingTypeFromName(std::string_view name)
{
    return EnumFromName(kMysterySettingTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view MysterySettingTypeName(MysterySettingType value)
{
    return EnumToName(kMysterySettingTypeNames, value);
}

} // namespace m3
