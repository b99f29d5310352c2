/*
 * Draws a shade with rectangular gaps and answers whether a point hits it. Both uses go through
 * Holes, which walks the objects below, brings each active hole into the overlay's local space and
 * clips it to the overlay's rectangle. Drawing then cuts the rectangle along the hole edges, snaps
 * those cuts to output pixels and emits a quad for each run of uncovered cells.
 */
#include "engine/ui/HoleOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OverlayHole.h"
#include "engine/ui/UiAncestry.h"

namespace eng
{

// Walks the whole subtree, including what lies below a hole. `toLocal` is the inverse of the
// overlay's world matrix and stays the same at each depth, since a child's world matrix already
// contains its whole chain. An inactive child is skipped with all below it.
void HoleOverlay::CollectHoles(const Object& o, const Affine& toLocal) const
{
    for (const Object* child : o.Children())
    {
        if (!child->ActiveInHierarchy()) continue;
        if (const OverlayHole* h = child->Get<OverlayHole>())
        {
            const Rect r = h->LocalRect();
            const Affine m = toLocal * child->WorldMatrix();
            const Vec3 a = m.Apply({r.x, r.y, 0.0f});
            const Vec3 b = m.Apply({r.x + r.w, r.y + r.h, 0.0f});
            // Two opposite corners are enough for an axis-aligned hole. The min and abs keep the
            // size positive under a mirrored transform: x corners 5 and 2 give x = 2, w = 3.
            const Rect hole{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            if (hole.w > 0.0f && hole.h > 0.0f) m_holes.push_back(hole);
        }
        CollectHoles(*child, toLocal);
    }
}

const std::vector<Rect>& HoleOverlay::Holes() const
{
    // The returned reference is to this one scratch vector, so a further call to Holes, InHole or
    // HitsLocal rewrites it under a caller still iterating.
    m_holes.clear();
    CollectHoles(GetObject(), GetObject().WorldMatrix().Inverse());
    const Rect r = LocalRect();
    for (Rect& h : m_holes)
        h = IntersectRects(h, r);
    std::erase_if(m_holes, [](const Rect& h) { return h.w <= 0.0f || h.h <= 0.0f; });
    return m_holes;
}

bool HoleOverlay::InHole(Vec2 local) const
{
    // Left and lower edges belong to the hole, right and upper ones do not, so two holes side by
    // side never both claim a point.
    for (const Rect& h : Holes())
        if (local.x >= h.x && local.x < h.x + h.w && local.y >= h.y && local.y < h.y + h.h) return true;
    return false;
}

bool HoleOverlay::HitsLocal(Vec2 local) const { return RectContains(LocalRect(), local) && !InHole(local); }

void HoleOverlay::SnapToPixels(const DrawArgs& args, std::vector<float>& xs, std::vector<float>& ys)
{
    // Parts whose shared edge falls inside an output pixel both cover that pixel (or neither does), and the shade
    // then shows a line twice as dark (or a gap) across the screen. Grid lines on whole output pixels leave none.
    const float scale = args.context.pixelScale;
    const auto toPixels = [&](float x, float y)
    {
        const Vec3 p = args.world.Apply({x, y, 0.0f});
        const Vec2 screen = args.canvas.CanvasToScreen({p.x, p.y});
        return Vec2{screen.x * scale, screen.y * scale};
    };
    const Vec2 origin = toPixels(0.0f, 0.0f);
    const Vec2 alongX = toPixels(1.0f, 0.0f);
    const Vec2 alongY = toPixels(0.0f, 1.0f);
    // Output pixels per local unit along each axis. With origin.x = 10.3 and sx = 2, a line at x =
    // 4 falls on pixel 18.3, is rounded to 18 and goes back as 3.85.
    const float sx = alongX.x - origin.x;
    const float sy = alongY.y - origin.y;
    // A turned shade has no pixel grid of its own; it is drawn as laid out.
    if (std::fabs(sx) < 1e-6f || std::fabs(sy) < 1e-6f || std::fabs(alongX.y - origin.y) > 1e-4f ||
        std::fabs(alongY.x - origin.x) > 1e-4f)
        return;
    for (float& x : xs)
        x = (std::round(origin.x + x * sx) - origin.x) / sx;
    for (float& y : ys)
        y = (std::round(origin.y + y * sy) - origin.y) / sy;
}

void HoleOverlay::DrawGraphic(const DrawArgs& args)
{
    const Rect r = args.rect;
    const std::vector<Rect>& holes = Holes();
    if (holes.empty())
    {
        EmitQuad(args, 0, r, {0.0f, 0.0f, 1.0f, 1.0f}, args.color);
        return;
    }
    // Cut the rectangle into a grid on every hole edge and draw the cells no hole covers, merged along rows.
    m_xs.clear();
    m_ys.clear();
    m_xs.push_back(r.x);
    m_xs.push_back(r.x + r.w);
    m_ys.push_back(r.y);
    m_ys.push_back(r.y + r.h);
    for (const Rect& h : holes)
    {
        m_xs.push_back(h.x);
        m_xs.push_back(h.x + h.w);
        m_ys.push_back(h.y);
        m_ys.push_back(h.y + h.h);
    }
    // Snapping comes before sorting and removing duplicates, so lines that round to the same pixel
    // become equal and leave no sliver cell between them.
    SnapToPixels(args, m_xs, m_ys);
    std::sort(m_xs.begin(), m_xs.end());
    m_xs.erase(std::unique(m_xs.begin(), m_xs.end()), m_xs.end());
    std::sort(m_ys.begin(), m_ys.end());
    m_ys.erase(std::unique(m_ys.begin(), m_ys.end()), m_ys.end());
    // The holes keep their unsnapped edges, so callers pass the centre of a cell instead of a
    // point on a grid line.
    auto covered = [&holes](float x, float y)
    {
        for (const Rect& h : holes)
            if (x > h.x && x < h.x + h.w && y > h.y && y < h.y + h.h) return true;
        return false;
    };
    for (std::size_t j = 0; j + 1 < m_ys.size(); ++j)
    {
        const float y0 = m_ys[j], y1 = m_ys[j + 1];
        const float cy = (y0 + y1) * 0.5f;
        std::size_t i = 0;
        while (i + 1 < m_xs.size())
        {
            if (covered((m_xs[i] + m_xs[i + 1]) * 0.5f, cy))
            {
                ++i;
                continue;
            }
            std::size_t k = i + 1;
            while (k + 1 < m_xs.size() && !covered((m_xs[k] + m_xs[k + 1]) * 0.5f, cy))
                ++k;
            EmitQuad(args, 0, {m_xs[i], y0, m_xs[k] - m_xs[i], y1 - y0}, {0.0f, 0.0f, 1.0f, 1.0f}, args.color);
            i = k;
        }
    }
}

} // namespace eng
