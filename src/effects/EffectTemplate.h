/*
 * Names the board's effect templates once as an enum and once as text, so that code can use the
 * enum while files are found by name. The table ties the two together: the template loader walks
 * its rows to build each file name and to hand the result over under the matching enum value, and
 * the two lookup functions read it in either direction. A new effect needs an enumerator, a table
 * row and a higher count, all changed together.
 */
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "stage/EnumNames.h"

namespace m3
{

// The board effects' templates, in the order the effect manager keeps them; each is loaded from
// assets/effects/<name>.json.
enum class EffectTemplate : std::uint8_t
{
    // Values are left implicit, so they run without gaps from 0 here to 32 at the end; the
    // manager's array has one slot for each.
    PF_DefaultEffect,
    PF_DefaultPiece,
    PF_BombEffect,
    PF_BombBigEffect,
    PF_SpiralEffect,
    PF_DonutEffect,
    PF_TimeBombEffect,
    PF_RainbowConvertEffect,
    PF_GhostEffect,
    PF_SmokeEffect,
    PF_JellyBearEffect,
    PF_WaferEffect,
    PF_BreadEffect,
    PF_LollyCageEffect,
    PF_IceCageEffect,
    PF_IceCreamEffect,
    PF_CakeEffect,
    PF_JamEffect,
    PF_CrackerEffect,
    PF_BottleEffect,
    PF_ChameleonEffect,
    PF_S_TreeEffect,
    PF_JewelTreeEffect,
    PF_SteleHideEffect,
    PF_TwinLineEffect,
    PF_ItemChangeEffect,
    PF_BonusItemChangeEffect,
    PF_ItemCombineEffect,
    PF_SignEffect,
    PF_BigBrustEffect,
    PF_RainbowBrustEffect,
    PF_RainbowBigBrustEffect,
    PF_ItemSpecialEffect,
};

// Sizes both the name table below and the manager's template array, so it has to match the number
// of enumerators.
inline constexpr std::size_t kEffectTemplateCount = 33;
inline constexpr EnumNameTable<EffectTemplate, kEffectTemplateCount> kEffectTemplateNames{{
    {EffectTemplate::PF_DefaultEffect, "PF_DefaultEffect"},
    {EffectTemplate::PF_DefaultPiece, "PF_DefaultPiece"},
    {EffectTemplate::PF_BombEffect, "PF_BombEffect"},
    {EffectTemplate::PF_BombBigEffect, "PF_BombBigEffect"},
    {EffectTemplate::PF_SpiralEffect, "PF_SpiralEffect"},
    {EffectTemplate::PF_DonutEffect, "PF_DonutEffect"},
    {EffectTemplate::PF_TimeBombEffect, "PF_TimeBombEffect"},
    {EffectTemplate::PF_RainbowConvertEffect, "PF_RainbowConvertEffect"},
    {EffectTemplate::PF_GhostEffect, "PF_GhostEffect"},
    {EffectTemplate::PF_SmokeEffect, "PF_SmokeEffect"},
    {EffectTemplate::PF_JellyBearEffect, "PF_JellyBearEffect"},
    {EffectTemplate::PF_WaferEffect, "PF_WaferEffect"},
    {EffectTemplate::PF_BreadEffect, "PF_BreadEffect"},
    {EffectTemplate::PF_LollyCageEffect, "PF_LollyCageEffect"},
    {EffectTemplate::PF_IceCageEffect, "PF_IceCageEffect"},
    {EffectTemplate::PF_IceCreamEffect, "PF_IceCreamEffect"},
    {EffectTemplate::PF_CakeEffect, "PF_CakeEffect"},
    {EffectTemplate::PF_JamEffect, "PF_JamEffect"},
    {EffectTemplate::PF_CrackerEffect, "PF_CrackerEffect"},
    {EffectTemplate::PF_BottleEffect, "PF_BottleEffect"},
    {EffectTemplate::PF_ChameleonEffect, "PF_ChameleonEffect"},
    {EffectTemplate::PF_S_TreeEffect, "PF_S_TreeEffect"},
    {EffectTemplate::PF_JewelTreeEffect, "PF_JewelTreeEffect"},
    {EffectTemplate::PF_SteleHideEffect, "PF_SteleHideEffect"},
    {EffectTemplate::PF_TwinLineEffect, "PF_TwinLineEffect"},
    {EffectTemplate::PF_ItemChangeEffect, "PF_ItemChangeEffect"},
    {EffectTemplate::PF_BonusItemChangeEffect, "PF_BonusItemChangeEffect"},
    {EffectTemplate::PF_ItemCombineEffect, "PF_ItemCombineEffect"},
    {EffectTemplate::PF_SignEffect, "PF_SignEffect"},
    {EffectTemplate::PF_BigBrustEffect, "PF_BigBrustEffect"},
    {EffectTemplate::PF_RainbowBrustEffect, "PF_RainbowBrustEffect"},
    {EffectTemplate::PF_RainbowBigBrustEffect, "PF_RainbowBigBrustEffect"},
    {EffectTemplate::PF_ItemSpecialEffect, "PF_ItemSpecialEffect"},
}};
// The last value is 32, and 32 + 1 gives 33. An enumerator added before the last one without
// raising the count stops the build here; one added after it escapes the check unless this line
// names the new last value.
static_assert(static_cast<std::size_t>(EffectTemplate::PF_ItemSpecialEffect) + 1 == kEffectTemplateCount);

// Gives an empty optional for text that names no template, so the caller has to test the result
// before using it.
[[nodiscard]] constexpr std::optional<EffectTemplate> EffectTemplateFromName(std::string_view name)
{
    return EnumFromName(kEffectTemplateNames, name);
}
[[nodiscard]] constexpr std::string_view EffectTemplateName(EffectTemplate value)
{
    return EnumToName(kEffectTemplateNames, value);
}

} // namespace m3
