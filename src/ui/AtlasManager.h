#pragma once
#include <string>
#include <string_view>

namespace m3
{

// Sprite names the screens use, resolved to the sprite files the renderer finds. A name with no entry is taken
// as a sprite path itself; the empty name gives the empty path (no sprite).
class AtlasManager
{
public:
    [[nodiscard]] static std::string GetSprite(std::string_view name);
};

} // namespace m3
