#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "stage/EnumNames.h"

namespace m3
{

// Row of the tree-drop weight file.
enum class S_TreeSettingType : std::uint8_t
{
    Basic = 0,
    Easy = 1,
    Normal = 2,
    Hard = 3,
    Last_Test = 4,
};

inline constexpr EnumNameTable<S_TreeSettingType, 5> kS_TreeSettingTypeNames{{
    {S_TreeSettingType::Basic, "Basic"},
    {S_TreeSettingType::Easy, "Easy"},
    {S_TreeSettingType::Normal, "Normal"},
    {S_TreeSettingType::Hard, "Hard"},
    {S_TreeSettingType::Last_Test, "Last_Test"},
}};

[[nodiscard]] constexpr auto EnumValues(S_TreeSettingType) { return EnumValuesOf(kS_TreeSettingTypeNames); }

[[nodiscard]] constexpr const auto& NameTableOf(S_TreeSettingType) { return kS_TreeSettingTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<S_TreeSettingType> S_TreeSettingTypeFromName(std::string_view name)
{
    return EnumFromName(kS_TreeSettingTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view S_TreeSettingTypeName(S_TreeSettingType value)
{
    return EnumToName(kS_TreeSettingTypeNames, value);
}

} // namespace m3
