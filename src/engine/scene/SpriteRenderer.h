#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Tweens.h"

namespace eng
{

// A sprite drawn as a quad centred on its object, through the object's world transform.
class SpriteRenderer final : public ComponentT<SpriteRenderer>, public IColorTarget
{
public:
    std::string sprite;     // sprite name ("pieces/red"); empty = draws nothing
    Vec2 size{1.0f, 1.0f};  // in the object's local units
    Vec2 pivot{0.5f, 0.5f}; // 0..1 within the quad
    Color color;
    bool flipX = false;
    bool flipY = false;
    bool visible = true;
    DrawSpace space = DrawSpace::World;
    float zOffset = 0.0f;            // added to the object's world z (smaller is nearer)
    std::uint32_t tag = 0;           // for tests counting draws
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f}; // part of the texture (sheet frames)
    bool hasClip = false;            // sprite mask as a clip rectangle in the command's space
    Rect clip;

    // Room in `sprite` (and in the copy the draw keeps) for the longest of these names: a later swap to any of
    // them never allocates.
    void ReserveFor(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            if (name.size() > sprite.capacity()) sprite.reserve(name.size());
        m_resolvedSprite.reserve(sprite.capacity());
    }

    [[nodiscard]] Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    void Draw(DrawContext& context) override;
    // Asks the renderer for `name` at the pixel size this sprite draws at, without drawing: a sprite the object
    // switches to later (a piece's other colours) is decoded while its screen loads, not in the frame that first
    // shows it. 0 without a texture source.
    TextureId Prefetch(DrawContext& context, std::string_view name) const;

private:
    [[nodiscard]] std::pair<int, int> TexturePixels(const DrawContext& context) const;

    // The texture of the last draw: asked of the renderer again only when the sprite or its pixel size changes.
    std::string m_resolvedSprite;
    int m_resolvedW = -1;
    int m_resolvedH = -1;
    TextureId m_resolved = 0;
};

} // namespace eng
