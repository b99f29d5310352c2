#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng
{

// The texels SDL's software renderer picks for each pixel of a textured quad, kept by the quad's shape so that
// drawing it again blends those texels in one pass instead of rasterising two triangles.
//
// Why this is exact: the software renderer truncates every vertex to a whole output pixel and every texture
// coordinate to a whole texel, then walks the triangles with integer edge functions and picks the nearest texel
// with integer arithmetic. Nothing in that depends on where the quad lies, only on the vertices relative to one
// another, so one capture (the quad drawn by SDL itself into a texture, texels copied unblended) serves the quad
// wherever it is drawn, whatever its tint. A pixel the quad does not cover holds a transparent texel, which the
// blend leaves as it was, exactly as an uncovered one.
//
// Not thrashing: a shape drawn for a moment only (a piece scaling through a tween, a pop) is never captured, so a
// frame of play allocates nothing for it; a shape is captured when it misses again half a second or more after its
// first miss (what stays on screen, or comes back: a pulse's sizes). The cache holds at most a byte budget, least
// recently used out first, and only once undrawn for a while.
class QuadRasterCache
{
public:
    // A quad as the rasteriser sees it: its texture, and per vertex its pixel relative to the box's corner and its
    // texel; the indices say how the two triangles are made. Equal shapes give equal rasters.
    struct Shape
    {
        TextureId texture = 0;
        int w = 0; // the box the triangles are walked in, in output pixels
        int h = 0;
        std::array<std::int32_t, 16> corners{}; // x, y, texel x, texel y for each of the four vertices
        std::array<std::int32_t, 6> indices{};
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    struct Raster
    {
        std::vector<std::uint32_t> texels; // w x h, rows top down, in the texture's pixel format
        std::uint64_t lastUse = 0;         // the frame that last drew it
    };
    struct Stats
    {
        std::uint64_t hits = 0;     // draws blended from a raster
        std::uint64_t misses = 0;   // draws of a cacheable quad left to SDL
        std::uint64_t captures = 0; // rasters made
        std::uint64_t evictions = 0;
        std::size_t bytes = 0; // held now (what the rasters' buffers hold room for)
    };

    static constexpr std::uint64_t kSettledFrames = 30; // from a shape's first miss to its capture
    static constexpr std::uint64_t kStaleFrames = 600;  // undrawn this long, a raster may make room for another

    explicit QuadRasterCache(std::size_t budgetBytes) : m_budget(budgetBytes) {}

    // The raster of `shape`, marked as used in `frame`; null on a miss.
    [[nodiscard]] const Raster* Find(const Shape& shape, std::uint64_t frame);
    // After a miss: true when the same shape first missed at least kSettledFrames ago, so it is worth capturing.
    [[nodiscard]] bool MissedBefore(const Shape& shape, std::uint64_t frame);
    // Room for the raster of `shape` (w x h texels, for the caller to fill), made by dropping the least recently
    // used rasters beyond the budget, if they went undrawn for kStaleFrames. Null when there is no such room or
    // the raster alone would take more than a quarter of the budget.
    [[nodiscard]] Raster* Make(const Shape& shape, std::uint64_t frame);
    void Drop(const Shape& shape);  // a raster from Make that could not be filled
    void Forget(TextureId texture); // the texture's pixels went or changed: none of its rasters may draw again
    void Clear();
    [[nodiscard]] const Stats& CacheStats() const { return m_stats; }
    [[nodiscard]] std::size_t Size() const { return m_rasters.size(); }

private:
    struct ShapeHash
    {
        std::size_t operator()(const Shape& s) const;
    };

    std::size_t m_budget;
    std::unordered_map<Shape, Raster, ShapeHash> m_rasters;
    // Recent misses: a hash and the frame it first missed in; a small ring, so no frame allocates for it.
    static constexpr std::size_t kRecentMisses = 256;
    std::array<std::pair<std::uint64_t, std::uint64_t>, kRecentMisses> m_recent{};
    std::size_t m_nextRecent = 0;
    Stats m_stats;
};

} // namespace eng
