/*
 * Numbers the kinds of layer a cell can carry and maps them to and from their stored names. The
 * sign carries meaning, since it tells whether a layer lies under or over the piece, so a new kind
 * must take its number from the proper side of zero. PanelData holds one of these values for each
 * layer.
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

// Kind of cell layer; a value above 0 lies under the piece, 0 and below over it.
enum class PanelType : std::int16_t
{
    // Enumerators and table rows run from the highest value down, here from 101 to -33.
    Default_Empty = 101,
    Default_Full = 100,
    Creator_Empty = 90,
    Stele = 82,
    Stele_Hide = 81,
    Wafer_floor = 80,
    Jam = 79,
    JewelTree_D = 35,
    JewelTree_C = 34,
    JewelTree_B = 33,
    JewelTree_A = 32,
    Ring = 31,
    MagicColor = 30,
    S_Tree = 29,
    Cracker = 28,
    Cake_D = 27,
    Cake_C = 26,
    Cake_B = 25,
    Cake_A = 24,
    ConveyerBelt = 23,
    IceCream_Block = 22,
    IceCream_Creator = 21,
    Bread_Block = 20,
    // Lowest of the positive values, and so the last kind that lies under the piece. No enumerator
    // is 0, the default of PanelData::paneltype, so a layer whose kind was never set has no name
    // and makes the writer refuse the whole stage.
    Fixed_Block = 19,
    // From here on the values are negative: these layers lie over the piece.
    Lolly_Cage = -10,
    Ice_Cage = -11,
    Bottle_Cage = -12,
    Creator_Food = -20,
    // The spelling Sprial is the stored one, here and in the combined kinds below; correcting it
    // in the table would make existing names unknown.
    Creator_Sprial = -21,
    Creator_TimeBomb = -22,
    Creator_Food_Sprial = -23,
    Creator_Food_TimeBomb = -24,
    Creator_Sprial_TimeBomb = -25,
    Creator_Key = -26,
    Creator_Key_Food = -27,
    Creator_Key_TimeBomb = -28,
    Warp_In = -30,
    Warp_Out = -31,
    FoodArrive = -32,
    JellyBearStart = -33,
};

// Rows are found by comparison and not by index, since the values are negative in part and have
// gaps.
inline constexpr EnumNameTable<PanelType, 40> kPanelTypeNames{{
    {PanelType::Default_Empty, "Default_Empty"},
    {PanelType::Default_Full, "Default_Full"},
    {PanelType::Creator_Empty, "Creator_Empty"},
    {PanelType::Stele, "Stele"},
    {PanelType::Stele_Hide, "Stele_Hide"},
    {PanelType::Wafer_floor, "Wafer_floor"},
    {PanelType::Jam, "Jam"},
    {PanelType::JewelTree_D, "JewelTree_D"},
    {PanelType::JewelTree_C, "JewelTree_C"},
    {PanelType::JewelTree_B, "JewelTree_B"},
    {PanelType::JewelTree_A, "JewelTree_A"},
    {PanelType::Ring, "Ring"},
    {PanelType::MagicColor, "MagicColor"},
    {PanelType::S_Tree, "S_Tree"},
    {PanelType::Cracker, "Cracker"},
    {PanelType::Cake_D, "Cake_D"},
    {PanelType::Cake_C, "Cake_C"},
    {PanelType::Cake_B, "Cake_B"},
    {PanelType::Cake_A, "Cake_A"},
    {PanelType::ConveyerBelt, "ConveyerBelt"},
    {PanelType::IceCream_Block, "IceCream_Block"},
    {PanelType::IceCream_Creator, "IceCream_Creator"},
    {PanelType::Bread_Block, "Bread_Block"},
    {PanelType::Fixed_Block, "Fixed_Block"},
    {PanelType::Lolly_Cage, "Lolly_Cage"},
    {PanelType::Ice_Cage, "Ice_Cage"},
    {PanelType::Bottle_Cage, "Bottle_Cage"},
    {PanelType::Creator_Food, "Creator_Food"},
    {PanelType::Creator_Sprial, "Creator_Sprial"},
    {PanelType::Creator_TimeBomb, "Creator_TimeBomb"},
    {PanelType::Creator_Food_Sprial, "Creator_Food_Sprial"},
    {PanelType::Creator_Food_TimeBomb, "Creator_Food_TimeBomb"},
    {PanelType::Creator_Sprial_TimeBomb, "Creator_Sprial_TimeBomb"},
    {PanelType::Creator_Key, "Creator_Key"},
    {PanelType::Creator_Key_Food, "Creator_Key_Food"},
    {PanelType::Creator_Key_TimeBomb, "Creator_Key_TimeBomb"},
    {PanelType::Warp_In, "Warp_In"},
    {PanelType::Warp_Out, "Warp_Out"},
    {PanelType::FoodArrive, "FoodArrive"},
    {PanelType::JellyBearStart, "JellyBearStart"},
}};

// Follows the rows, so stepping forward goes down in value: Jam at 79 is followed by JewelTree_D
// at 35.
[[nodiscard]] constexpr auto EnumValues(PanelType) { return EnumValuesOf(kPanelTypeNames); }

[[nodiscard]] constexpr const auto& NameTableOf(PanelType) { return kPanelTypeNames; }
// nullopt for an unknown name; the caller reports it.
[[nodiscard]] constexpr std::optional<PanelType> PanelTypeFromName(std::string_view name)
{
    // Used when a layer is read, where nullopt would become an error; zero cannot come out of it,
    // as no row holds it.
    return EnumFromName(kPanelTypeNames, name);
}
// Empty for a value without a name.
[[nodiscard]] constexpr std::string_view PanelTypeName(PanelType value) { return EnumToName(kPanelTypeNames, value); }

} // namespace m3
