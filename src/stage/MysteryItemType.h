/*
 * Numbers the outcomes of a mystery piece, where each value below Last is also a column index in a
 * MysteryData row. The weights are stored as bare lists of numbers without these names, so
 * renumbering an outcome would silently give its weight to another one.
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

// Column of the mystery weight file: the outcome whose weight it holds; Last is the column count.
enum class MysteryItemType : std::uint8_t
{
    Normal = 0,
    Line = 1,
    Bomb = 2,
    XLine = 3,
    Rainbow = 4,
    Normal_Ice = 5,
    Line_Ice = 6,
    Bomb_Ice = 7,
    XLine_Ice = 8,
    Rainbow_Ice = 9,
    Bread1 = 10,
    Bread2 = 11,
    Bread3 = 12,
    Bread4 = 13,
    Bread5 = 14,
    IceCream = 15,
    // MysteryData::IsItemOnlyColumn accepts 16 to 18 by number, along with 0 to 4, 20 and 21.
    // Renumbering an outcome means changing that test too.
    JellyBear = 16,
    Spiral = 17,
    TimeBomb = 18,
    Normal_Lolly = 19,
    Chameleon = 20,
    Butterfly = 21,
    // Sets MysteryData::kColumns to 22. An outcome added before it lengthens each row, and the
    // reader then refuses files whose rows still have 22 entries.
    Last = 22,
};

// Has 23 rows, one more than there are columns, because Last has a name too.
inline constexpr EnumNameTable<MysteryItemType, 23> kMysteryItemTypeNames{{
    {MysteryItemType::Normal, "Normal"},       {MysteryItemType::Line, "Line"},
    {MysteryItemType::Bomb, "Bomb"},           {MysteryItemType::XLine, "XLine"},
    {MysteryItemType::Rainbow, "Rainbow"},     {MysteryItemType::Normal_Ice, "Normal_Ice"},
    {MysteryItemType::Line_Ice, "Line_Ice"},   {MysteryItemType::Bomb_Ice, "Bomb_Ice"},
    {MysteryItemType::XLine_Ice, "XLine_Ice"}, {MysteryItemType::Rainbow_Ice, "Rainbow_Ice"},
    {MysteryItemType::Bread1, "Bread1"},       {MysteryItemType::Bread2, "Bread2"},
    {MysteryItemType::Bread3, "Bread3"},       {MysteryItemType::Bread4, "Bread4"},
    {MysteryItemType::Bread5, "Bread5"},       {MysteryItemType::IceCream, "IceCream"},
    {MysteryItemType::JellyBear, "JellyBear"}, {MysteryItemType::Spiral, "Spiral"},
    {MysteryItemType::TimeBomb, "TimeBomb"},   {MysteryItemType::Normal_Lolly, "Normal_Lolly"},
    {MysteryItemType::Chameleon, "Chameleon"}, {MysteryItemType::Butterfly, "Butterfly"},
    {MysteryItemType::Last, "Last"},
}};

// Includes Last, so code that uses these values as columns must stop before 22, which lies past
// the end of a row.
[[nodiscard]] constexpr auto EnumValues(MysteryItemType) { return EnumValuesOf(kMysteryItemTypeNames); }

[[nodiscard]] constexpr const auto& NameTableOf(MysteryItemType) { return kMysteryItemTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<MysteryItemType> MysteryItemTypeFromName(std::string_view name)
{
    return EnumFromName(kMysteryItemTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view MysteryItemTypeName(MysteryItemType value)
{
    return EnumToName(kMysteryItemTypeNames, value);
}

} // namespace m3
