/*
 * Numbers the piece kinds and ties each one to the name under which it is stored. The conversions
 * in both directions and the list of values are derived from one table, so a new kind needs an
 * enumerator and a row.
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

// Piece kind; stage files store it by name.
enum class ItemType : std::int16_t
{
    // The one negative value; it needs the signed underlying type.
    None = -1,
    Normal = 0,
    Butterfly = 1,
    Line_X = 2,
    Line_Y = 3,
    Line_C = 4,
    Bomb = 5,
    Rainbow = 6,
    CondItem_Last = 7,
    // The numbers jump from 7 to 20 here, so a value is no row index: Donut is 20 but sits in row
    // 9 of the table.
    Donut = 20,
    Spiral = 21,
    JellyBear = 22,
    TimeBomb = 23,
    Mystery = 30,
    Chameleon = 31,
    JellyMon = 35,
    Ghost = 36,
    Key = 40,
    BonusCross = 90,
    BonusBomb = 91,
    Misson_Food1 = 100,
    Misson_Food2 = 101,
    Misson_Food3 = 102,
    Misson_Food4 = 103,
    Misson_Food5 = 104,
    Misson_Food6 = 105,
};

// The size must match the rows: a larger one would add rows of Normal with an empty name, and an
// empty text would then read as Normal.
inline constexpr EnumNameTable<ItemType, 26> kItemTypeNames{{
    {ItemType::None, "None"},
    {ItemType::Normal, "Normal"},
    {ItemType::Butterfly, "Butterfly"},
    {ItemType::Line_X, "Line_X"},
    {ItemType::Line_Y, "Line_Y"},
    {ItemType::Line_C, "Line_C"},
    {ItemType::Bomb, "Bomb"},
    {ItemType::Rainbow, "Rainbow"},
    {ItemType::CondItem_Last, "CondItem_Last"},
    {ItemType::Donut, "Donut"},
    {ItemType::Spiral, "Spiral"},
    {ItemType::JellyBear, "JellyBear"},
    {ItemType::TimeBomb, "TimeBomb"},
    {ItemType::Mystery, "Mystery"},
    {ItemType::Chameleon, "Chameleon"},
    {ItemType::JellyMon, "JellyMon"},
    {ItemType::Ghost, "Ghost"},
    {ItemType::Key, "Key"},
    {ItemType::BonusCross, "BonusCross"},
    {ItemType::BonusBomb, "BonusBomb"},
    {ItemType::Misson_Food1, "Misson_Food1"},
    {ItemType::Misson_Food2, "Misson_Food2"},
    {ItemType::Misson_Food3, "Misson_Food3"},
    {ItemType::Misson_Food4, "Misson_Food4"},
    {ItemType::Misson_Food5, "Misson_Food5"},
    {ItemType::Misson_Food6, "Misson_Food6"},
}};

// The argument only selects the overload; its value is ignored.
[[nodiscard]] constexpr auto EnumValues(ItemType) { return EnumValuesOf(kItemTypeNames); }

// Lets a template get the table from the type alone, as Reader does with NameTableOf(E{}).
[[nodiscard]] constexpr const auto& NameTableOf(ItemType) { return kItemTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<ItemType> ItemTypeFromName(std::string_view name)
{
    return EnumFromName(kItemTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view ItemTypeName(ItemType value) { return EnumToName(kItemTypeNames, value); }

} // namespace m3
