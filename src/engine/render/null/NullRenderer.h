#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/MaskClip.h"
#include "engine/render/SpriteTextureCache.h"

namespace eng
{

// One command as the null renderer saw it, in drawing order.
struct RecordedDraw
{
    std::uint32_t tag = 0;
    TextureId texture = 0;
    DrawSpace space = DrawSpace::World;
    float z = 0.0f;
    std::uint32_t order = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    bool hasClip = false;
    bool masked = false;         // the command was hidden where masks lie in front of it
    std::uint32_t firstPart = 0; // its visible parts: see NullRenderer::VisibleParts
    std::uint32_t partCount = 0;
};

// Records what would be drawn, for tests and headless runs without pixels. No SDL.
// [x] textures by name (cached like the real one), from images, release, sizes
// [x] draw order, counts by tag / texture / sprite name, frame count
// [x] masks: the parts of each draw that no mask hides, in its own space (rectangles)
// [ ] pixels: Screenshot always fails
// Without a sprite lookup every name loads (64 x 64 unless a size is asked); with one, a name the lookup does
// not find gives 0 as in the real renderer.
class NullRenderer final : public IRenderer
{
public:
    static constexpr int kDefaultSpriteSize = 64;

    void SetSpriteLookup(SpriteLookup lookup) override { m_lookup = std::move(lookup); }
    [[nodiscard]] TextureId TextureFromImage(const Image& image) override;
    [[nodiscard]] TextureId LoadTexture(std::string_view spriteName, int pixelWidth = 0, int pixelHeight = 0) override;
    void ReleaseTexture(TextureId id) override;
    [[nodiscard]] Vec2 TextureSize(TextureId id) const override;
    void SetClearColor(Color color) override { m_clearColor = color; }
    void Draw(const DrawList& list, const Camera2D& world, const Camera2D& ui) override;
    [[nodiscard]] bool Screenshot(const std::filesystem::path& png) override;
    [[nodiscard]] float PixelScale() const override { return m_pixelScale; }
    void SetPixelScale(float scale) { m_pixelScale = scale; } // plays a window of another size (1 by default)

    [[nodiscard]] const std::vector<RecordedDraw>& LastFrame() const { return m_lastFrame; } // drawing order
    // What of a draw of the last frame shows: its bounds less what masks hide (none when wholly hidden).
    [[nodiscard]] std::span<const Rect> VisibleParts(const RecordedDraw& draw) const
    {
        return std::span<const Rect>(m_parts).subspan(draw.firstPart, draw.partCount);
    }
    [[nodiscard]] int FrameCount() const { return m_frames; }
    [[nodiscard]] int Count(std::uint32_t tag) const;                 // draws of the last frame with this tag
    [[nodiscard]] int Count(std::string_view tagName) const;          // same, by DrawTag name
    [[nodiscard]] int CountTexture(TextureId texture) const;          // draws of the last frame with this texture
    [[nodiscard]] int CountSprite(std::string_view spriteName) const; // by the name the texture was loaded as
    [[nodiscard]] std::string SpriteName(TextureId id) const;         // "" for images and unknown ids
    [[nodiscard]] int LiveTextureCount() const { return static_cast<int>(m_textures.size()); }
    [[nodiscard]] int InvalidCommandCount() const { return m_invalidCommands; } // skipped in the last frame
    [[nodiscard]] Color ClearColor() const { return m_clearColor; }

private:
    struct Texture
    {
        std::string spriteName;
        Vec2 size;
    };
    SpriteLookup m_lookup;
    std::map<TextureId, Texture> m_textures;
    SpriteTextureCache m_cache;
    TextureId m_nextId = 1;
    Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<RecordedDraw> m_lastFrame;
    std::vector<std::uint32_t> m_order;
    std::vector<Rect> m_parts;
    std::vector<Rect> m_covers;
    std::vector<Rect> m_scratchParts;
    VisiblePartsScratch m_cuts;
    int m_frames = 0;
    int m_invalidCommands = 0;
    float m_pixelScale = 1.0f;
};

} // namespace eng
