/*
 * Stores captured quads by shape and decides which are worth keeping within a byte budget. A draw
 * calls Find first; after a miss it asks MissedBefore, and only if that agrees does it call Make,
 * fill the texels, and call Drop if the filling fails. Wherever a raster is added or removed,
 * m_stats.bytes must change with it, because Make relies on that sum to judge what fits.
 */
#include "engine/render/sdl/QuadRasterCache.h"

#include <algorithm>

#include "engine/render/sdl/HashMix.h"

namespace eng
{

namespace
{

// Counts capacity, not size, as that is the memory really held.
std::size_t Bytes(const QuadRasterCache::Raster& r) { return r.texels.capacity() * sizeof(std::uint32_t); }

} // namespace

std::size_t QuadRasterCache::ShapeHash::operator()(const Shape& s) const
{
    std::uint64_t h = MixHash(s.texture, static_cast<std::uint32_t>(s.w) | static_cast<std::uint64_t>(s.h) << 32);
    for (const std::int32_t v : s.corners)
        h = MixHash(h, static_cast<std::uint32_t>(v));
    for (const std::int32_t v : s.indices)
        h = MixHash(h, static_cast<std::uint32_t>(v));
    return static_cast<std::size_t>(h);
}

const QuadRasterCache::Raster* QuadRasterCache::Find(const Shape& shape, std::uint64_t frame)
{
    const auto it = m_rasters.find(shape);
    if (it == m_rasters.end())
    {
        ++m_stats.misses;
        return nullptr;
    }
    ++m_stats.hits;
    it->second.lastUse = frame;
    return &it->second;
}

// Compares hashes only. A collision can merely shift the moment of a capture, since the raster map
// compares whole shapes.
bool QuadRasterCache::MissedBefore(const Shape& shape, std::uint64_t frame)
{
    const std::uint64_t h = ShapeHash{}(shape);
    // The first frame is never refreshed, or a shape drawn every frame would never settle: first
    // missed in frame 100, it qualifies from frame 130. A stored frame of 0 marks an unused slot,
    // so frame numbers must start above 0.
    for (const auto& [hash, first] : m_recent)
        if (hash == h && first != 0) return frame >= first + kSettledFrames;
    // Overwrites the oldest entry once the ring is full; that shape's wait then starts over.
    m_recent[m_nextRecent] = {h, frame};
    m_nextRecent = (m_nextRecent + 1) % kRecentMisses;
    return false;
}

QuadRasterCache::Raster* QuadRasterCache::Make(const Shape& shape, std::uint64_t frame)
{
    const std::size_t texels = static_cast<std::size_t>(shape.w) * static_cast<std::size_t>(shape.h);
    const std::size_t need = texels * sizeof(std::uint32_t);
    if (need > m_budget / 4) return nullptr;
    // Rare (only when a capture would overflow the budget), so a scan for the oldest is cheaper than keeping an
    // order. A full cache of rasters all drawn lately keeps them and takes no more: trading one drawn shape for
    // another would only allocate and capture again every few frames.
    while (m_stats.bytes + need > m_budget && !m_rasters.empty())
    {
        auto oldest = m_rasters.begin();
        for (auto it = m_rasters.begin(); it != m_rasters.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        // If even the oldest was drawn too recently, no other can go. Last used in frame 1000, a
        // raster is held until frame 1600.
        if (frame < oldest->second.lastUse + kStaleFrames) return nullptr;
        m_stats.bytes -= Bytes(oldest->second);
        m_rasters.erase(oldest);
        ++m_stats.evictions;
    }
    Raster& r = m_rasters[shape];
    // Takes off what an existing raster of this shape held, so that making it again does not count
    // it twice.
    m_stats.bytes -= Bytes(r);
    // Zeroed texels leave the pixels the quad does not cover transparent.
    r.texels.assign(texels, 0u);
    r.texels.shrink_to_fit();
    r.lastUse = frame;
    m_stats.bytes += Bytes(r);
    ++m_stats.captures;
    return &r;
}

// Left in place, an unfilled raster would be found by the next draw and blended as if it were the
// sprite.
void QuadRasterCache::Drop(const Shape& shape)
{
    const auto it = m_rasters.find(shape);
    if (it == m_rasters.end()) return;
    m_stats.bytes -= Bytes(it->second);
    m_rasters.erase(it);
}

void QuadRasterCache::Forget(TextureId texture)
{
    std::erase_if(m_rasters,
                  [&](const auto& entry)
                  {
                      if (entry.first.texture != texture) return false;
                      // Must run inside the predicate, while the entry's buffer still exists to be
                      // measured.
                      m_stats.bytes -= Bytes(entry.second);
                      return true;
                  });
}

// Recent misses and the other counters survive, so a shape that has already waited can be captured
// at its next miss.
void QuadRasterCache::Clear()
{
    m_rasters.clear();
    m_stats.bytes = 0;
}

} // namespace eng
