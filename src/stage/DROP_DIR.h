#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "stage/EnumNames.h"

namespace m3
{

// Side a cell is fed from by falling pieces; List marks a start cell of a list drop.
enum class DROP_DIR : std::uint8_t
{
    U = 0,
    D = 1,
    L = 2,
    R = 3,
    List = 4,
};

inline constexpr EnumNameTable<DROP_DIR, 5> kDROP_DIRNames{{
    {DROP_DIR::U, "U"},
    {DROP_DIR::D, "D"},
    {DROP_DIR::L, "L"},
    {DROP_DIR::R, "R"},
    {DROP_DIR::List, "List"},
}};

[[nodiscard]] constexpr auto EnumValues(DROP_DIR) { return EnumValuesOf(kDROP_DIRNames); }

[[nodiscard]] constexpr const auto& NameTableOf(DROP_DIR) { return kDROP_DIRNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<DROP_DIR> DROP_DIRFromName(std::string_view name)
{
    return EnumFromName(kDROP_DIRNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view DROP_DIRName(DROP_DIR value) { return EnumToName(kDROP_DIRNames, value); }

} // namespace m3
