/*
 * Works out which parts of a masked draw stay visible, as plain rectangle arithmetic without any
 * pixels. CommandBounds gives the box of a command, CoveringMasks picks the masks that lie over
 * that box, and VisibleParts cuts the box into the rectangles they leave open. The functions keep
 * no state of their own: the caller passes in the output vectors and the scratch buffers and can
 * reuse them for the next draw.
 */
#include "engine/render/MaskClip.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

bool Overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Covers(const Rect& r, float x, float y) { return x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h; }

// The sorted, distinct cut lines of one axis inside [lo, hi], the two ends included.
void Cuts(float lo, float hi, std::span<const Rect> covers, bool xAxis, std::vector<float>& out)
{
    // Only edges strictly between lo and hi add a cut. When lo equals hi a single line is left,
    // which makes no cell at all.
    out.clear();
    out.push_back(lo);
    out.push_back(hi);
    for (const Rect& c : covers)
    {
        const float a = xAxis ? c.x : c.y;
        const float b = a + (xAxis ? c.w : c.h);
        if (a > lo && a < hi) out.push_back(a);
        if (b > lo && b < hi) out.push_back(b);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace

Rect CommandBounds(const DrawList& list, const DrawCommand& command)
{
    // Vertices are read without a range check, so the command's range must lie inside the list;
    // NullRenderer::Draw tests IsCommandValid first.
    if (command.vertexCount == 0) return {};
    const std::vector<Vertex>& v = list.Vertices();
    // Starting from the first vertex rather than from zero keeps the origin out of the box of a
    // shape that lies elsewhere.
    float x0 = v[command.firstVertex].pos.x, x1 = x0;
    float y0 = v[command.firstVertex].pos.y, y1 = y0;
    for (std::uint32_t i = 1; i < command.vertexCount; ++i)
    {
        const Vec2 p = v[command.firstVertex + i].pos;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void CoveringMasks(const DrawList& list, const DrawCommand& command, const Rect& bounds, std::vector<Rect>& out)
{
    out.clear();
    if (!command.masked) return;
    // Every comparison with NaN is false, so without this a command with a NaN depth would escape
    // all masks.
    const float z = std::isnan(command.z) ? 0.0f : command.z;
    // A mask at the command's own depth does not hide it. The size tests matter because a
    // zero-width rectangle inside the bounds would still pass Overlaps.
    for (const DrawMask& m : list.Masks())
        if (m.space == command.space && m.z < z && m.rect.w > 0.0f && m.rect.h > 0.0f && Overlaps(m.rect, bounds))
            out.push_back(m.rect);
}

void VisibleParts(const Rect& bounds, std::span<const Rect> covers, std::vector<Rect>& out,
                  VisiblePartsScratch& scratch)
{
    // `out` must not be the storage behind `covers` or `bounds`, since it is cleared before they
    // are read.
    out.clear();
    bool any = false;
    for (const Rect& c : covers)
        any = any || Overlaps(c, bounds);
    if (!any)
    {
        out.push_back(bounds);
        return;
    }
    // Cut the bounds along every cover edge; each cell of that grid is either wholly covered or wholly seen.
    std::vector<float>& xs = scratch.xs;
    std::vector<float>& ys = scratch.ys;
    // Bounds {0, 0, 10, 10} with a cover {4, 2, 3, 5} give xs 0, 4, 7, 10 and ys 0, 2, 7, 10. The
    // parts are {0, 0, 10, 2}, {0, 2, 4, 5}, {7, 2, 3, 5} and {0, 7, 10, 3}.
    Cuts(bounds.x, bounds.x + bounds.w, covers, true, xs);
    Cuts(bounds.y, bounds.y + bounds.h, covers, false, ys);
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
    {
        const float cy = (ys[j] + ys[j + 1]) * 0.5f;
        std::size_t runStart = 0;
        bool inRun = false;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        {
            const float cx = (xs[i] + xs[i + 1]) * 0.5f;
            const bool hidden =
                std::any_of(covers.begin(), covers.end(), [&](const Rect& c) { return Covers(c, cx, cy); });
            if (!hidden && !inRun)
            {
                runStart = i;
                inRun = true;
            }
            if (hidden && inRun)
            {
                out.push_back({xs[runStart], ys[j], xs[i] - xs[runStart], ys[j + 1] - ys[j]});
                inRun = false;
            }
        }
        // A run still open at the row's end reaches the right edge of the bounds; no hidden cell
        // came to close it.
        if (inRun) out.push_back({xs[runStart], ys[j], xs.back() - xs[runStart], ys[j + 1] - ys[j]});
    }
}

} // namespace eng
