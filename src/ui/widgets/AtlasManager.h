#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/Component.h"

namespace m3
{

// Sprite names -> the sprite files the renderer draws (a name with no entry is not in the atlas).
struct SpriteAtlas
{
    std::span<const std::pair<std::string_view, std::string_view>> sprites;
    [[nodiscard]] std::string_view Find(std::string_view name) const; // "" when the atlas has no such sprite
};

// Sprites by name for all UI code: the UI atlas first, then the match atlas (the board's own sprites, so a goal
// looks like the thing the player clears). The scene's instance answers; without one the built-in atlases do.
class AtlasManager final : public eng::ComponentT<AtlasManager>
{
public:
    static constexpr std::string_view kObjectName = "AtlasManager";

    const SpriteAtlas* m_uiAtlas = &UiAtlas();       // borrowed; null = no sprites at all
    const SpriteAtlas* m_matchAtlas = &MatchAtlas(); // borrowed; may be null

    [[nodiscard]] static AtlasManager* Instance(); // the current scene's; null when it has none
    // The sprite of that name through the scene's instance (or the built-in atlases); "" = none, show no sprite.
    [[nodiscard]] static std::string GetSprite(std::string_view spriteName);
    [[nodiscard]] std::string Lookup(std::string_view spriteName) const; // this instance's atlases

    [[nodiscard]] static const SpriteAtlas& UiAtlas();    // the screens' and windows' sprites
    [[nodiscard]] static const SpriteAtlas& MatchAtlas(); // the goal icons: board sprites
};

} // namespace m3
