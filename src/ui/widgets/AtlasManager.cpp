/*
 * Turns sprite names into resource paths through two fixed tables, searching the UI one before the
 * match one. Lookup uses the atlases set on the instance, while the static GetSprite asks the
 * current scene context's manager and falls back to the built-in tables when there is none. Both
 * end in Resolve, and an unknown name comes out as an empty string.
 */
#include "ui/widgets/AtlasManager.h"

#include <array>

#include "core/SceneContext.h"

namespace m3
{
namespace
{

// The head-up display's and the windows' own sprites.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kUiSprites{{
    {"backdrop", "ui/sprites/hud/backdrop"},
    {"badge", "ui/sprites/hud/badge"},
    {"bar_back", "ui/sprites/hud/bar_back"},
    {"bar_fill", "ui/sprites/hud/bar_fill"},
    {"check", "ui/sprites/hud/check"},
    {"ribbon", "ui/sprites/hud/ribbon"},
    {"slot", "ui/sprites/hud/slot"},
    {"star_off", "ui/sprites/hud/star_off"},
    {"star_on", "ui/sprites/hud/star_on"},
    {"top_bar", "ui/sprites/hud/top_bar"},
}};

// The goal icons: the board's own sprites, so a goal looks like the thing the player clears; a combination
// of two specials shows both.
constexpr std::array<std::pair<std::string_view, std::string_view>, 45> kMatchSprites{{
    {"item_01", "pieces/normal_red"},
    {"item_02", "pieces/normal_yellow"},
    {"item_03", "pieces/normal_green"},
    {"item_04", "pieces/normal_blue"},
    {"item_05", "pieces/normal_purple"},
    {"item_06", "pieces/normal_orange"},
    {"item_donut", "pieces/donut"},
    {"item_spiral", "pieces/spiral"},
    {"panel_bread_01", "panels/bread_block_1"},
    {"panel_lolly_cage_01", "panels/lolly_cage_1"},
    {"panel_ice_cage_01", "panels/ice_cage_1"},
    {"panel_cracker_rnd", "panels/cracker_1"},
    {"panel_bottle_01", "panels/bottle_cage_1"},
    {"panel_s_tree_01", "panels/s_tree_1"},
    {"Mission_L", "pieces/line_x"},
    {"Mission_LL", "ui/sprites/hud/goals/line_line"},
    {"Mission_C", "pieces/line_c"},
    {"Mission_LC", "ui/sprites/hud/goals/cross_line"},
    {"Mission_CC", "ui/sprites/hud/goals/cross_cross"},
    {"Mission_B", "pieces/bomb"},
    {"Mission_BL", "ui/sprites/hud/goals/bomb_line"},
    {"Mission_BC", "ui/sprites/hud/goals/bomb_cross"},
    {"Mission_BB", "ui/sprites/hud/goals/bomb_bomb"},
    {"Mission_R", "pieces/rainbow"},
    {"Mission_LR", "ui/sprites/hud/goals/rainbow_line"},
    {"Mission_CR", "ui/sprites/hud/goals/rainbow_cross"},
    {"Mission_BR", "ui/sprites/hud/goals/rainbow_bomb"},
    {"Mission_RR", "ui/sprites/hud/goals/rainbow_rainbow"},
    {"Mission_TimeBomb", "pieces/timebomb"},
    {"panel_wafer_01", "panels/wafer_floor_1"},
    {"Food_01", "pieces/food_1"},
    {"Food_02", "pieces/food_2"},
    {"Food_03", "pieces/food_3"},
    {"Food_04", "pieces/food_4"},
    {"Food_05", "pieces/food_5"},
    {"Food_06", "pieces/food_6"},
    {"Mission_Bear", "ui/sprites/hud/goals/jellybear"},
    {"panel_icecream_01", "panels/icecream_block_1"},
    {"panel_jam", "panels/jam_1"},
    {"panel_Stele", "panels/stele_1"},
    // A stele's own picture flies to its goal: "panel_Stele" + "_0" + its shape.
    {"panel_Stele_01", "panels/stele_1"},
    {"panel_Stele_02", "panels/stele_2"},
    {"panel_Stele_03", "panels/stele_3"},
    {"panel_Stele_04", "panels/stele_4"},
    {"panel_Stele_05", "panels/stele_5"},
}};

// The UI atlas is required and the match atlas optional: without the first the result is empty
// even if the second holds the name. A name present in both takes the UI path. For example,
// "item_01" is not in kUiSprites, so kMatchSprites supplies "pieces/normal_red". The result is a
// copy, so it does not depend on the atlas's storage.
std::string Resolve(const SpriteAtlas* ui, const SpriteAtlas* match, std::string_view name)
{
    if (!ui) return {};
    std::string_view found = ui->Find(name);
    if (found.empty() && match) found = match->Find(name);
    return std::string(found);
}

} // namespace

// A linear scan with exact, case-sensitive matching, where the first entry wins if a key repeats.
// The empty view means not found, so an entry with an empty path would count as missing too.
std::string_view SpriteAtlas::Find(std::string_view name) const
{
    for (const auto& [key, path] : sprites)
        if (key == name) return path;
    return {};
}

// Made on the first call and kept until the program ends, so a pointer to it stays valid for any
// manager that holds one.
const SpriteAtlas& AtlasManager::UiAtlas()
{
    static const SpriteAtlas atlas{kUiSprites};
    return atlas;
}

const SpriteAtlas& AtlasManager::MatchAtlas()
{
    static const SpriteAtlas atlas{kMatchSprites};
    return atlas;
}

// Can be null, for one when no scene context is current, so callers must check the result as
// GetSprite does.
AtlasManager* AtlasManager::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<AtlasManager>() : nullptr;
}

std::string AtlasManager::Lookup(std::string_view spriteName) const
{
    return Resolve(m_uiAtlas, m_matchAtlas, spriteName);
}

// A manager that is found decides alone: a name it cannot resolve gives an empty string, and the
// built-in tables are not tried after it.
std::string AtlasManager::GetSprite(std::string_view spriteName)
{
    if (const AtlasManager* atlas = Instance()) return atlas->Lookup(spriteName);
    return Resolve(&UiAtlas(), &MatchAtlas(), spriteName);
}

} // namespace m3
