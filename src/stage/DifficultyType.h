#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "stage/EnumNames.h"

namespace m3
{

// Difficulty label of a stage; play does not consult it.
enum class DifficultyType : std::uint8_t
{
    Unknown = 0,
    Easy = 1,
    Normal = 2,
    Hard = 3,
};

inline constexpr EnumNameTable<DifficultyType, 4> kDifficultyTypeNames{{
    {DifficultyType::Unknown, "Unknown"},
    {DifficultyType::Easy, "Easy"},
    {DifficultyType::Normal, "Normal"},
    {DifficultyType::Hard, "Hard"},
}};

[[nodiscard]] constexpr auto EnumValues(DifficultyType) { return EnumValuesOf(kDifficultyTypeNames); }

[[nodiscard]] constexpr const auto& NameTableOf(DifficultyType) { return kDifficultyTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<DifficultyType> DifficultyTypeFromName(std::string_view name)
{
    return EnumFromName(kDifficultyTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view DifficultyTypeName(DifficultyType value)
{
    return EnumToName(kDifficultyTypeNames, value);
}

} // namespace m3
