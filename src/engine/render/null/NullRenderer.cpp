/*
 * Stands in for a pixel renderer by recording each frame's draws instead of rasterising them.
 * Textures are only a name and a size under an id, with the sprite cache in front of them. Draw
 * replaces the previous record: it sorts the commands, drops invalid ones, and stores for each of
 * the others its properties and the rectangles that masks leave open. The counting methods then
 * walk that record, so their answers hold until the next Draw.
 */
#include "engine/render/null/NullRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/DrawTag.h"
#include "engine/render/Image.h"
#include "engine/render/MaskClip.h"

namespace eng
{

TextureId NullRenderer::TextureFromImage(const Image& image)
{
    if (!image.IsValid())
    {
        LogWarn("render", "texture from an invalid image refused (" + std::to_string(image.width) + " x " +
                              std::to_string(image.height) + ", " + std::to_string(image.pixels.size()) + " bytes)");
        return 0;
    }
    const TextureId id = m_nextId++;
    m_textures[id] = {"", {static_cast<float>(image.width), static_cast<float>(image.height)}};
    return id;
}

TextureId NullRenderer::LoadTexture(std::string_view spriteName, int pixelWidth, int pixelHeight)
{
    // Clamping comes before the cache search, so a size of -5 and a size of 0 share one entry.
    pixelWidth = std::max(0, pixelWidth);
    pixelHeight = std::max(0, pixelHeight);
    if (const std::optional<TextureId> known = m_cache.Find(spriteName, pixelWidth, pixelHeight)) return *known;
    // The miss is cached as 0, so it is logged once per name and size. Setting another lookup
    // later does not clear it.
    if (m_lookup && !m_lookup(spriteName))
    {
        LogWarn("render", "sprite not found: '" + std::string(spriteName) + "'");
        m_cache.Store(spriteName, pixelWidth, pixelHeight, 0);
        return 0;
    }
    // The sprite's real aspect is not known here, so one given side makes a square: 48 x 0 becomes
    // 48 x 48, 0 x 32 becomes 32 x 32, and 0 x 0 takes the default size.
    const float w =
        static_cast<float>(pixelWidth > 0 ? pixelWidth : (pixelHeight > 0 ? pixelHeight : kDefaultSpriteSize));
    const float h = static_cast<float>(pixelHeight > 0 ? pixelHeight : w);
    const TextureId id = m_nextId++;
    m_textures[id] = {std::string(spriteName), {w, h}};
    m_cache.Store(spriteName, pixelWidth, pixelHeight, id);
    return id;
}

void NullRenderer::ReleaseTexture(TextureId id)
{
    const auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    // Otherwise LoadTexture would go on returning an id that no longer has a texture.
    m_cache.Forget(id);
    m_textures.erase(it);
}

Vec2 NullRenderer::TextureSize(TextureId id) const
{
    const auto it = m_textures.find(id);
    return it == m_textures.end() ? Vec2{} : it->second.size;
}

void NullRenderer::Draw(const DrawList& list, const Camera2D& /*world*/, const Camera2D& /*ui*/)
{
    ++m_frames;
    m_lastFrame.clear();
    m_parts.clear();
    m_invalidCommands = 0;
    DrawOrder(list, m_order);
    for (const std::uint32_t i : m_order)
    {
        if (!IsCommandValid(list, i))
        {
            ++m_invalidCommands;
            continue;
        }
        const DrawCommand& c = list.Commands()[i];
        const Rect bounds = CommandBounds(list, c);
        CoveringMasks(list, c, bounds, m_covers);
        // The `eng::` is needed because the member function VisibleParts hides the free one.
        eng::VisibleParts(bounds, m_covers, m_scratchParts, m_cuts);
        // Taken before the insert: with 3 rectangles already stored and 2 new ones, the draw
        // records first 3 and count 2. Indices stay right when m_parts grows and moves its buffer.
        const auto first = static_cast<std::uint32_t>(m_parts.size());
        m_parts.insert(m_parts.end(), m_scratchParts.begin(), m_scratchParts.end());
        m_lastFrame.push_back({c.tag, c.texture, c.space, c.z, c.order, c.vertexCount, c.indexCount, c.hasClip,
                               c.masked, first, static_cast<std::uint32_t>(m_scratchParts.size())});
    }
}

bool NullRenderer::Screenshot(const std::filesystem::path& png)
{
    LogWarn("render", "screenshot needs a pixel renderer; not written: " + png.string());
    return false;
}

int NullRenderer::Count(std::uint32_t tag) const
{
    int n = 0;
    for (const RecordedDraw& d : m_lastFrame)
        n += d.tag == tag ? 1 : 0;
    return n;
}

// DrawTag never yields 0, so a name cannot match untagged draws.
int NullRenderer::Count(std::string_view tagName) const { return Count(DrawTag(tagName)); }

// Passing 0 counts the draws without a texture.
int NullRenderer::CountTexture(TextureId texture) const
{
    int n = 0;
    for (const RecordedDraw& d : m_lastFrame)
        n += d.texture == texture ? 1 : 0;
    return n;
}

// Names are looked up now, not at draw time, so a texture released since the frame no longer
// counts. A sprite loaded at two sizes has two ids, and both count here.
int NullRenderer::CountSprite(std::string_view spriteName) const
{
    int n = 0;
    for (const RecordedDraw& d : m_lastFrame)
    {
        const auto it = m_textures.find(d.texture);
        n += (it != m_textures.end() && it->second.spriteName == spriteName) ? 1 : 0;
    }
    return n;
}

std::string NullRenderer::SpriteName(TextureId id) const
{
    const auto it = m_textures.find(id);
    return it == m_textures.end() ? std::string() : it->second.spriteName;
}

} // namespace eng
