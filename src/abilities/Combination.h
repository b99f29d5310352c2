#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "stage/EnumNames.h"
#include "stage/ItemType.h"

namespace m3
{

// The ability a swap of two pieces starts. Not stored in files; the names serve logs and tests.
enum class CombineAbility : std::uint8_t
{
    None, // no combination: the pieces simply swap
    ButterflyButterfly,
    LineXButterfly,
    LineYButterfly,
    CrossButterfly,
    BombButterfly,
    LineLine,
    CrossLine,
    BombLine,
    BombCross,
    BombBomb,
    RainbowButterfly,
    RainbowLine,
    RainbowCross,
    RainbowBomb,
    RainbowRainbow,
    RainbowNormal,
    Ghost,
};

inline constexpr EnumNameTable<CombineAbility, 18> kCombineAbilityNames{{
    {CombineAbility::None, "None"},
    {CombineAbility::ButterflyButterfly, "ButterflyButterfly"},
    {CombineAbility::LineXButterfly, "LineXButterfly"},
    {CombineAbility::LineYButterfly, "LineYButterfly"},
    {CombineAbility::CrossButterfly, "CrossButterfly"},
    {CombineAbility::BombButterfly, "BombButterfly"},
    {CombineAbility::LineLine, "LineLine"},
    {CombineAbility::CrossLine, "CrossLine"},
    {CombineAbility::BombLine, "BombLine"},
    {CombineAbility::BombCross, "BombCross"},
    {CombineAbility::BombBomb, "BombBomb"},
    {CombineAbility::RainbowButterfly, "RainbowButterfly"},
    {CombineAbility::RainbowLine, "RainbowLine"},
    {CombineAbility::RainbowCross, "RainbowCross"},
    {CombineAbility::RainbowBomb, "RainbowBomb"},
    {CombineAbility::RainbowRainbow, "RainbowRainbow"},
    {CombineAbility::RainbowNormal, "RainbowNormal"},
    {CombineAbility::Ghost, "Ghost"},
}};

[[nodiscard]] constexpr std::string_view CombineAbilityName(CombineAbility value)
{
    return EnumToName(kCombineAbilityNames, value);
}

// What a piece of kind `running` starts when swapped with a piece of kind `partner`; None when it accepts no such
// partner (its CheckCombine is false then).
[[nodiscard]] CombineAbility SelectCombine(ItemType running, ItemType partner);

// Who runs the combination of a swap: the first-pressed piece A is asked first, then B.
struct CombineChoice
{
    CombineAbility ability = CombineAbility::None;
    bool aRuns = false; // A runs it on A's cell; else B on B's cell (meaningless when ability is None)
};
[[nodiscard]] CombineChoice ResolveCombine(ItemType a, ItemType b);

} // namespace m3
