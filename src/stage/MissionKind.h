/*
 * Numbers the targets a stage goal can have and maps them to and from their stored names.
 * MissionInfo holds one of these values beside its MissionType and a count. Lookups walk the table
 * from the first row and compare, so the names must be unique for a value to survive being written
 * and read again.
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

// Goal target.
enum class MissionKind : std::uint8_t
{
    // Default of MissionInfo::kind, so a goal whose text has no kind key ends up with it. It has a
    // name and can be written like the others.
    None = 0,
    Red = 1,
    Yellow = 2,
    Green = 3,
    Blue = 4,
    Purple = 5,
    Orange = 6,
    Donut = 7,
    Spiral = 8,
    Bread = 9,
    LollyCage = 10,
    IceCage = 11,
    Cracker = 12,
    Bottle = 13,
    S_Tree = 14,
    Line = 15,
    Line_Line = 16,
    Cross = 17,
    Cross_Line = 18,
    Cross_Cross = 19,
    Bomb = 20,
    Bomb_Line = 21,
    Bomb_Cross = 22,
    Bomb_Bomb = 23,
    Rainbow = 24,
    Rainbow_Line = 25,
    Rainbow_Cross = 26,
    Rainbow_Bomb = 27,
    Rainbow_Rainbow = 28,
    TimeBomb = 29,
    Wafer = 30,
    StrawberryCake = 31,
    ChocolatePiece = 32,
    MintCake = 33,
    Parfait = 34,
    WhiteCake = 35,
    Hamburger = 36,
    Bear = 37,
    IceCream = 38,
    Jam = 39,
    Stele = 40,
};

// Values run from 0 to 40 without a gap and in row order, so row 20 is Bomb, whose value is 20.
// The lookups compare values and do not depend on this.
inline constexpr EnumNameTable<MissionKind, 41> kMissionKindNames{{
    {MissionKind::None, "None"},
    {MissionKind::Red, "Red"},
    {MissionKind::Yellow, "Yellow"},
    {MissionKind::Green, "Green"},
    {MissionKind::Blue, "Blue"},
    {MissionKind::Purple, "Purple"},
    {MissionKind::Orange, "Orange"},
    {MissionKind::Donut, "Donut"},
    {MissionKind::Spiral, "Spiral"},
    {MissionKind::Bread, "Bread"},
    {MissionKind::LollyCage, "LollyCage"},
    {MissionKind::IceCage, "IceCage"},
    {MissionKind::Cracker, "Cracker"},
    {MissionKind::Bottle, "Bottle"},
    {MissionKind::S_Tree, "S_Tree"},
    {MissionKind::Line, "Line"},
    {MissionKind::Line_Line, "Line_Line"},
    {MissionKind::Cross, "Cross"},
    {MissionKind::Cross_Line, "Cross_Line"},
    {MissionKind::Cross_Cross, "Cross_Cross"},
    {MissionKind::Bomb, "Bomb"},
    {MissionKind::Bomb_Line, "Bomb_Line"},
    {MissionKind::Bomb_Cross, "Bomb_Cross"},
    {MissionKind::Bomb_Bomb, "Bomb_Bomb"},
    {MissionKind::Rainbow, "Rainbow"},
    {MissionKind::Rainbow_Line, "Rainbow_Line"},
    {MissionKind::Rainbow_Cross, "Rainbow_Cross"},
    {MissionKind::Rainbow_Bomb, "Rainbow_Bomb"},
    {MissionKind::Rainbow_Rainbow, "Rainbow_Rainbow"},
    {MissionKind::TimeBomb, "TimeBomb"},
    {MissionKind::Wafer, "Wafer"},
    {MissionKind::StrawberryCake, "StrawberryCake"},
    {MissionKind::ChocolatePiece, "ChocolatePiece"},
    {MissionKind::MintCake, "MintCake"},
    {MissionKind::Parfait, "Parfait"},
    {MissionKind::WhiteCake, "WhiteCake"},
    {MissionKind::Hamburger, "Hamburger"},
    {MissionKind::Bear, "Bear"},
    {MissionKind::IceCream, "IceCream"},
    {MissionKind::Jam, "Jam"},
    {MissionKind::Stele, "Stele"},
}};

// Yields the values in row order, from None to Stele, with None included.
[[nodiscard]] constexpr auto EnumValues(MissionKind) { return EnumValuesOf(kMissionKindNames); }

// Its presence is what makes MissionKind a NamedEnum for the JSON code, which then stores it as
// text and not as a number.
[[nodiscard]] constexpr const auto& NameTableOf(MissionKind) { return kMissionKindNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<MissionKind> MissionKindFromName(std::string_view name)
{
    // The match is exact and minds case: Red is found, while red or an empty text gives nullopt.
    return EnumFromName(kMissionKindNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view MissionKindName(MissionKind value)
{
    return EnumToName(kMissionKindNames, value);
}

} // namespace m3
