#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "board/LiveKind.h"
#include "effects/EffectTemplate.h"
#include "stage/ItemType.h"
#include "stage/MissionKind.h"
#include "stage/MissionType.h"

namespace m3
{

// What the rest of the play asks of a piece kind, in one row per kind: a new kind adds its row here instead of a
// case to switches spread over the play. (Its class, template and sprite are listed in docs/architecture.md.)
struct ItemKindTraits
{
    ItemType type = ItemType::None;
    bool special = false;                         // bursts with an ability of its own and combines on a swap
    MissionType goalFamily = MissionType::OrderN; // the goal family that counts it when it bursts
    MissionKind goal = MissionKind::None;         // what it counts as; None: no goal counts the kind itself
    std::optional<LiveKind> live;                 // its active pieces are counted (spawn limits, turn steps)
    std::optional<EffectTemplate> burstEffect;    // shown on its cell when it bursts
    bool effectByColour = false;                  // the effect shows the frame of the piece's colour
    std::string_view burstSound;                  // played when it bursts; empty: none of its own
    std::string_view butterflySkin;               // the skin of a butterfly that carries this kind; empty: none
};

inline constexpr ItemKindTraits kNoKindTraits{};

// Each row names only what differs from the defaults above, which GCC would otherwise flag field by field.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// Plain pieces count towards the goal of their colour, and specials towards their own and their combination's
// goals (SpecialPieces), so neither names a goal here.
inline constexpr std::array<ItemKindTraits, 24> kItemKindTraits{{
    {.type = ItemType::Normal},
    {.type = ItemType::Butterfly, .special = true},
    {.type = ItemType::Line_X, .special = true, .butterflySkin = "line_x"},
    {.type = ItemType::Line_Y, .special = true, .butterflySkin = "line_y"},
    {.type = ItemType::Line_C, .special = true, .butterflySkin = "line_c"},
    {.type = ItemType::Bomb, .special = true},
    {.type = ItemType::Rainbow, .special = true},
    {.type = ItemType::Donut,
     .goal = MissionKind::Donut,
     .live = LiveKind::Donut,
     .burstEffect = EffectTemplate::PF_DonutEffect,
     .burstSound = "defense_destroy"},
    {.type = ItemType::Spiral,
     .goal = MissionKind::Spiral,
     .live = LiveKind::Spiral,
     .burstEffect = EffectTemplate::PF_SpiralEffect,
     .burstSound = "spiral_destroy"},
    {.type = ItemType::JellyBear,
     .goalFamily = MissionType::Bear,
     .goal = MissionKind::Bear,
     .live = LiveKind::JellyBear,
     .burstEffect = EffectTemplate::PF_JellyBearEffect,
     .effectByColour = true,
     .burstSound = "bear_destroy"},
    {.type = ItemType::TimeBomb,
     .goalFamily = MissionType::OrderS,
     .goal = MissionKind::TimeBomb,
     .live = LiveKind::TimeBomb,
     .burstEffect = EffectTemplate::PF_TimeBombEffect,
     .effectByColour = true,
     .burstSound = "timebomb_destroy"},
    {.type = ItemType::Mystery, .live = LiveKind::Mystery},
    {.type = ItemType::Chameleon, .live = LiveKind::Chameleon},
    {.type = ItemType::JellyMon},
    {.type = ItemType::Ghost},
    {.type = ItemType::Key, .live = LiveKind::Key},
    {.type = ItemType::BonusCross, .special = true},
    {.type = ItemType::BonusBomb, .special = true},
    {.type = ItemType::Misson_Food1,
     .goalFamily = MissionType::Food,
     .goal = MissionKind::StrawberryCake,
     .live = LiveKind::Food},
    {.type = ItemType::Misson_Food2,
     .goalFamily = MissionType::Food,
     .goal = MissionKind::ChocolatePiece,
     .live = LiveKind::Food},
    {.type = ItemType::Misson_Food3,
     .goalFamily = MissionType::Food,
     .goal = MissionKind::MintCake,
     .live = LiveKind::Food},
    {.type = ItemType::Misson_Food4,
     .goalFamily = MissionType::Food,
     .goal = MissionKind::Parfait,
     .live = LiveKind::Food},
    {.type = ItemType::Misson_Food5,
     .goalFamily = MissionType::Food,
     .goal = MissionKind::WhiteCake,
     .live = LiveKind::Food},
    {.type = ItemType::Misson_Food6,
     .goalFamily = MissionType::Food,
     .goal = MissionKind::Hamburger,
     .live = LiveKind::Food},
}};
#pragma GCC diagnostic pop

// The row of a kind; an empty row (nothing special, no goal, not counted) for None and for a kind without one.
[[nodiscard]] constexpr const ItemKindTraits& KindTraits(ItemType type)
{
    for (const ItemKindTraits& row : kItemKindTraits)
        if (row.type == type) return row;
    return kNoKindTraits;
}

// The live count of a kind, for the class that counts it: LiveCounted<Item, LiveKindOf(ItemType::Donut)>. A kind
// whose row names no count does not compile there.
[[nodiscard]] consteval LiveKind LiveKindOf(ItemType type) { return KindTraits(type).live.value(); }

} // namespace m3
