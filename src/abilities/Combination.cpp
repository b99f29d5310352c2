/*
 * Decides from two piece kinds which ability their swap starts and which piece runs it.
 * SelectCombine answers for one direction, and ResolveCombine asks it both ways. Butterfly, line,
 * cross, bomb and rainbow form a ranking in which each accepts its own rank and those below, so a
 * mixed pair of them matches in one direction only.
 */
#include "abilities/Combination.h"

namespace m3
{

namespace
{

[[nodiscard]] constexpr bool IsLine(ItemType t) { return t == ItemType::Line_X || t == ItemType::Line_Y; }

// The plain-like kinds a rainbow clears by colour when swapped with them.
[[nodiscard]] constexpr bool IsRainbowColorSource(ItemType t)
{
    switch (t)
    {
    case ItemType::Normal:
    case ItemType::JellyBear:
    case ItemType::TimeBomb:
    case ItemType::Mystery:
    case ItemType::Chameleon:
    case ItemType::JellyMon:
    case ItemType::Key:
        return true;
    default:
        return false;
    }
}

} // namespace

CombineAbility SelectCombine(ItemType running, ItemType partner)
{
    // Checked first because the ghost would otherwise accept an empty partner too.
    if (partner == ItemType::None) return CombineAbility::None;
    switch (running)
    {
    case ItemType::Butterfly:
        return partner == ItemType::Butterfly ? CombineAbility::ButterflyButterfly : CombineAbility::None;
    case ItemType::Line_X:
    case ItemType::Line_Y:
        if (partner == ItemType::Butterfly)
            return running == ItemType::Line_X ? CombineAbility::LineXButterfly : CombineAbility::LineYButterfly;
        return IsLine(partner) ? CombineAbility::LineLine : CombineAbility::None;
    case ItemType::Line_C:
        if (partner == ItemType::Butterfly) return CombineAbility::CrossButterfly;
        // Two crosses share the ability of a cross with a line.
        return IsLine(partner) || partner == ItemType::Line_C ? CombineAbility::CrossLine : CombineAbility::None;
    case ItemType::Bomb:
        if (partner == ItemType::Butterfly) return CombineAbility::BombButterfly;
        if (IsLine(partner)) return CombineAbility::BombLine;
        if (partner == ItemType::Line_C) return CombineAbility::BombCross;
        return partner == ItemType::Bomb ? CombineAbility::BombBomb : CombineAbility::None;
    case ItemType::Rainbow:
        if (partner == ItemType::Butterfly) return CombineAbility::RainbowButterfly;
        if (IsLine(partner)) return CombineAbility::RainbowLine;
        if (partner == ItemType::Line_C) return CombineAbility::RainbowCross;
        if (partner == ItemType::Bomb) return CombineAbility::RainbowBomb;
        if (partner == ItemType::Rainbow) return CombineAbility::RainbowRainbow;
        return IsRainbowColorSource(partner) ? CombineAbility::RainbowNormal : CombineAbility::None;
    case ItemType::Ghost:
        return CombineAbility::Ghost; // a ghost takes any piece along
    default:
        return CombineAbility::None;
    }
}

CombineChoice ResolveCombine(ItemType a, ItemType b)
{
    // Line_X swapped with Bomb: the line accepts no bomb, so the second call yields BombLine with
    // aRuns false. Pressed the other way round, the first call yields BombLine with aRuns true.
    if (const CombineAbility byA = SelectCombine(a, b); byA != CombineAbility::None) return {byA, true};
    return {SelectCombine(b, a), false};
}

} // namespace m3
