/*
 * Keeps an ordered map from sprite name and pixel size to texture id, searched by string view so
 * that the name is copied only when a new key is stored.
 */
#include "engine/render/SpriteTextureCache.h"

namespace eng
{

std::optional<TextureId> SpriteTextureCache::Find(std::string_view spriteName, int pixelWidth, int pixelHeight) const
{
    const auto it = m_entries.find(KeyView{spriteName, pixelWidth, pixelHeight});
    if (it == m_entries.end()) return std::nullopt;
    return it->second;
}

void SpriteTextureCache::Store(std::string_view spriteName, int pixelWidth, int pixelHeight, TextureId id)
{
    const auto it = m_entries.find(KeyView{spriteName, pixelWidth, pixelHeight});
    if (it != m_entries.end())
        it->second = id;
    else
        m_entries.emplace(Key{std::string(spriteName), pixelWidth, pixelHeight}, id);
}

void SpriteTextureCache::Forget(TextureId id)
{
    // Entries are ordered by name and size, so finding an id takes a full scan.
    std::erase_if(m_entries, [id](const auto& entry) { return entry.second == id; });
}

} // namespace eng
