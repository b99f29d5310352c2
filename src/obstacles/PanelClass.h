#pragma once
#include <cstdint>

namespace m3
{

// The class of a panel, for kind checks without dynamic_cast (Board::GetPanel<T> compares T::kKind).
enum class PanelClass : std::uint8_t
{
    Default,
    Empty,
    CreatorEmpty,
    Fixed,
    IceCreamCreator,
    MagicColor,
    Creator,
    WarpIn,
    WarpOut,
    FoodArv,
    JellyBearStart,
    LollyCage,
    IceCage,
    BottleCage,
    Bread,
    IceCream,
    Cracker,
    S_Tree,
    Ring,
    Jam,
    Wafer,
    Cake,
    JewelTree,
    SteleHide,
    Stele,
    ConveyerBelt,
};

} // namespace m3
