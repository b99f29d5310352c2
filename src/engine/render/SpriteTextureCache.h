#pragma once
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"

namespace eng
{

// The renderers' memory of which texture a sprite name became at a pixel size. A hit builds no string and
// allocates nothing, so a draw that asks for a known sprite costs a map search only.
class SpriteTextureCache
{
public:
    // The id stored for the name at that size (0 = known missing or broken); nullopt when never asked.
    [[nodiscard]] std::optional<TextureId> Find(std::string_view spriteName, int pixelWidth, int pixelHeight) const;
    void Store(std::string_view spriteName, int pixelWidth, int pixelHeight, TextureId id);
    void Forget(TextureId id); // every entry that points at the id (the texture was released)
    [[nodiscard]] std::size_t Size() const { return m_entries.size(); }

private:
    struct KeyView
    {
        std::string_view name;
        int width = 0;
        int height = 0;
        friend auto operator<=>(const KeyView&, const KeyView&) = default;
    };
    struct Key
    {
        std::string name;
        int width = 0;
        int height = 0;
        [[nodiscard]] KeyView View() const { return {name, width, height}; }
    };
    struct Less
    {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a.View() < b.View(); }
        bool operator()(const Key& a, const KeyView& b) const { return a.View() < b; }
        bool operator()(const KeyView& a, const Key& b) const { return a < b.View(); }
    };
    std::map<Key, TextureId, Less> m_entries;
};

} // namespace eng
