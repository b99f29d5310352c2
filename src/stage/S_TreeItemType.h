/*
 * Numbers the columns of a tree-drop weight row and pairs each number with its text name. Both
 * lookups and the value list read the one name table, so enum and table must change together.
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

// Column of the tree-drop weight file; Last is the column count.
enum class S_TreeItemType : std::uint8_t
{
    Normal = 0,
    Line_X = 1,
    Line_Y = 2,
    Line_C = 3,
    Bomb = 4,
    Rainbow = 5,
    Donut = 6,
    Spiral = 7,
    JellyBear = 8,
    TimeBomb = 9,
    Mystery = 10,
    Chameleon = 11,
    JellyMon = 12,
    Ghost = 13,
    Key = 14,
    // Sizes the rows of S_TreeData through kColumns: 15 columns, indices 0 to 14. A new column
    // goes before it and raises it.
    Last = 15,
};

// Last is listed too, hence 16 entries for 15 columns; as an index it lies one past the row's end.
inline constexpr EnumNameTable<S_TreeItemType, 16> kS_TreeItemTypeNames{{
    {S_TreeItemType::Normal, "Normal"},
    {S_TreeItemType::Line_X, "Line_X"},
    {S_TreeItemType::Line_Y, "Line_Y"},
    {S_TreeItemType::Line_C, "Line_C"},
    {S_TreeItemType::Bomb, "Bomb"},
    {S_TreeItemType::Rainbow, "Rainbow"},
    {S_TreeItemType::Donut, "Donut"},
    {S_TreeItemType::Spiral, "Spiral"},
    {S_TreeItemType::JellyBear, "JellyBear"},
    {S_TreeItemType::TimeBomb, "TimeBomb"},
    {S_TreeItemType::Mystery, "Mystery"},
    {S_TreeItemType::Chameleon, "Chameleon"},
    {S_TreeItemType::JellyMon, "JellyMon"},
    {S_TreeItemType::Ghost, "Ghost"},
    {S_TreeItemType::Key, "Key"},
    {S_TreeItemType::Last, "Last"},
}};

// The unnamed argument only selects the overload by its type; its value is not used.
[[nodiscard]] constexpr auto EnumValues(S_TreeItemType) { return EnumValuesOf(kS_TreeItemTypeNames); }

[[nodiscard]] constexpr const auto& NameTableOf(S_TreeItemType) { return kS_TreeItemTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<S_TreeItemType> S_TreeItemTypeFromName(std::string_view name)
{
    return EnumFromName(kS_TreeItemTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view S_TreeItemTypeName(S_TreeItemType value)
{
    return EnumToName(kS_TreeItemTypeNames, value);
}

} // namespace m3
